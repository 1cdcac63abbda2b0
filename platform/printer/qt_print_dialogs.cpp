#include "printer/qt_print_dialogs.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

namespace quorvel::printing {

bool QtPrintDialogs::RunPrintDialog(QPrinter& printer, bool& printToFile) {
  QPrintDialog dialog(&printer);
  // The whole text is always printed: no page range, no current page, no selection.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintShowPageSize);
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Qt offers output to a file as a destination of its own, which writes PDF.
  printToFile = printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty();
  return true;
}

std::optional<QString> QtPrintDialogs::RunOutputFileDialog() {
  QFileDialog dialog(nullptr, QString::fromUtf8("打印到文件"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters({QString::fromUtf8("打印输出文件 (*.prn)"), QString::fromUtf8("所有文件 (*.*)")});
  dialog.setDefaultSuffix(QStringLiteral("prn"));
  dialog.selectFile(QStringLiteral("Output.prn"));
  // Not read-only, and an existing file is only replaced after asking.
  dialog.setOption(QFileDialog::ReadOnly, false);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.front();
}

}  // namespace quorvel::printing
