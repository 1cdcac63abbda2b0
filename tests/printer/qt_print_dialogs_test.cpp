/*
 * Drives the Qt print and save-file dialogs as a user would and checks what they propose and what
 * comes back. Each test queues one callback per expected dialog with Then, calls Start, and only
 * afterwards makes the call that opens the first dialog, because that call's result depends on the
 * answers. The callbacks copy what they see into locals of the test, so it can be checked once the
 * dialogs have been answered.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <fstream>
#include <functional>
#include <vector>

#include "modal_dialog_script.h"
#include "printer/printer_unit.h"
#include "printer/qt_print_dialogs.h"
#include "temp_folder.h"

namespace quorvel::printing {
namespace {

using testing::ModalDialogScript;
using testing::TypeFileName;

TEST(QtPrintDialogs, PrintDialogOffersNoPageRangeAndItsCancelStartsNoJob) {
  PrinterUnit unit;
  ModalDialogScript user;
  QAbstractPrintDialog::PrintDialogOptions options;
  // Starts as Landscape, so the Portrait expected below can only have been read from the dialog's
  // printer.
  QPageLayout::Orientation orientation = QPageLayout::Landscape;
  user.Then<QPrintDialog>([&](QPrintDialog* dialog) {
    options = dialog->options();
    orientation = dialog->printer()->pageLayout().orientation();
    dialog->reject();
  });
  user.Start();

  EXPECT_FALSE(BeginPrintJob(unit, true, true));
  EXPECT_TRUE(user.Finished());
  EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintPageRange));
  EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintSelection));
  EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintCurrentPage));
  EXPECT_TRUE(options.testFlag(QAbstractPrintDialog::PrintToFile));
  EXPECT_TRUE(options.testFlag(QAbstractPrintDialog::PrintCollateCopies));
  EXPECT_EQ(orientation, QPageLayout::Portrait);
  EXPECT_FALSE(unit.JobRunning());
  // The cancelled dialog must not leave a window on the screen; the title names the one that did.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    EXPECT_FALSE(window->isVisible()) << window->windowTitle().toStdString();
  }
}

TEST(QtPrintDialogs, OutputFileDialogProposesOutputPrnAndAddsTheSuffix) {
  testing::TempFolder folder;
  const QString dir = QString::fromStdString(folder.Path().string());
  ModalDialogScript user;
  // Compared with null only and not dereferenced, as the dialog may be gone once the call has
  // returned.
  QFileDialog* seen = nullptr;
  QString title, proposed, suffix;
  QStringList filters;
  user.Then<QFileDialog>([&](QFileDialog* dialog) {
    seen = dialog;
    title = dialog->windowTitle();
    proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
    suffix = dialog->defaultSuffix();
    filters = dialog->nameFilters();
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(dialog->testOption(QFileDialog::ReadOnly));
    EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    // Typed without an extension, so the default suffix has to complete it: 麻黄 comes back as
    // 麻黄.prn.
    TypeFileName(dialog, dir + QString::fromUtf8("/麻黄"));
  });
  user.Start();

  const std::optional<QString> chosen = QtPrintDialogs().RunOutputFileDialog();
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(title.toStdString(), "打印到文件");
  EXPECT_EQ(proposed.toStdString(), "Output.prn");
  EXPECT_EQ(suffix.toStdString(), "prn");
  EXPECT_EQ(filters, QStringList({QString::fromUtf8("打印输出文件 (*.prn)"), QString::fromUtf8("所有文件 (*.*)")}));
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->toStdString(), (dir + QString::fromUtf8("/麻黄.prn")).toStdString());
}

TEST(QtPrintDialogs, OutputFileDialogAsksBeforeReplacingAFile) {
  testing::TempFolder folder;
  const QString dir = QString::fromStdString(folder.Path().string());
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the dialog opens.
  std::ofstream(folder / "Output.prn") << "earlier output";
  ModalDialogScript user;
  QString question;
  user.Then<QFileDialog>([&](QFileDialog* dialog) {
    TypeFileName(dialog, dir + QStringLiteral("/Output.prn"));
  });
  user.Then<QMessageBox>([&](QMessageBox* box) {
    question = box->text();
    box->button(QMessageBox::No)->click();
  });
  // Answering No leads back to a file dialog instead of ending the call, so a third step has to
  // cancel that one. This is why the result below is empty.
  user.Then<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
  user.Start();

  EXPECT_FALSE(QtPrintDialogs().RunOutputFileDialog().has_value());
  EXPECT_TRUE(user.Finished());
  EXPECT_TRUE(question.contains(QStringLiteral("Output.prn"))) << question.toStdString();
}

}  // namespace
}  // namespace quorvel::printing
