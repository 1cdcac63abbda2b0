#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app_fixture.h"
#include "modal_dialog_script.h"
#include "pdf_text.h"
#include "print_result_pane.h"
#include "progress_probe.h"
#include "sample_herbs.h"
#include "scripted_print_dialogs.h"
#include "text/gbk.h"

namespace quorvel::testing {
namespace {

TEST(PrintResultPane, PrintsThePanesRecordLineByLine) {
  AppFixture app(SmallHerbData());
  TypeText(app.Form().编辑框1.Widget(), "桂枝");
  ASSERT_EQ(app.Pane(), RecordDisplay(SmallHerb("桂枝")));

  auto dialogs = std::make_unique<ScriptedPrintDialogs>();
  const std::string output = (app.Folder() / "Output.prn").string();
  dialogs->outputFile = QString::fromStdString(output);
  printing::PrinterUnit printer(std::move(dialogs));
  PrintResultPane(printer, app.Form().编辑框2);

  const auto pages = ReadPdfPages(output);
  ASSERT_EQ(pages.size(), 1u);
  std::vector<std::string> printed;
  for (const auto& line : pages[0].lines) printed.push_back(WithoutBlanks(line.text));
  std::vector<std::string> expected;
  for (const char* heading : {"【药物名称】：桂枝", "【类别】：解表药", "【英文名称】：英文名称-桂枝"}) {
    expected.push_back(heading);
  }
  ASSERT_GE(printed.size(), 12u);
  EXPECT_EQ(std::vector<std::string>(printed.begin(), printed.begin() + 3), expected);
  EXPECT_EQ(printed[11], WithoutBlanks("【附    注】：附注-桂枝"));
  // The twelve paragraph lines stand evenly apart, an empty line after each of them.
  const double step = pages[0].lines[1].top - pages[0].lines[0].top;
  EXPECT_NEAR(pages[0].lines[11].top - pages[0].lines[0].top, 11 * step, 0.5);
  EXPECT_TRUE(app.Boxes().Seen().empty());
}

// The print button as a user works it: a mouse click, then Qt's own print dialog and the
// save-file dialog, printing a long pane into a file.
class PrintButton : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QTest::qWaitForWindowActive(app_.Form().window.Widget()));
    app_.Form().编辑框2.SetText(NumberedLines(300));
  }

  QString Output() const { return QString::fromStdString((app_.Folder() / "Output.prn").string()); }

  // The user's answers to both dialogs: print into Output.prn.
  void PrintIntoTheFile(int copies = 1, bool collate = false) {
    user_.Then<QPrintDialog>([=, this](QPrintDialog* dialog) { PrintToFileInDialog(dialog, Output(), copies, collate); });
    user_.Then<QFileDialog>([this](QFileDialog* dialog) { TypeFileName(dialog, Output()); });
  }

  // Clicks the print button and returns once the handler is done; `duringJob` runs at every
  // pass of the event loop while the progress window is shown.
  void ClickPrint(const std::function<void(QWidget* progress)>& duringJob = {}) {
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      if (QWidget* progress = VisibleProgressWindow()) {
        activeDuringJob_.push_back(QApplication::activeWindow() == progress ? "progress window" : "other");
        if (duringJob) duringJob(progress);
      }
    });
    watcher.start();
    user_.Start();
    QTest::mouseClick(app_.Form().按钮6.Widget(), Qt::LeftButton);
    EXPECT_TRUE(user_.Finished());
    QTest::qWait(100);
  }

  std::string FocusedName() {
    const ui::Unit* unit = app_.Form().window.FocusedUnit();
    return unit != nullptr ? unit->Name() : "";
  }

  AppFixture app_{SmallHerbData()};
  ModalDialogScript user_;
  // For every pass of the event loop during the job, whether the progress window was the
  // active window.
  std::vector<std::string> activeDuringJob_;
};

// Once shown, the progress window is the active window until the job ends, so the user
// can reach "中止打印" with the mouse and the keyboard.
void ExpectProgressWindowActiveToTheEnd(const std::vector<std::string>& active) {
  ASSERT_FALSE(active.empty()) << "the progress window was never seen";
  const auto first = std::find(active.begin(), active.end(), "progress window");
  ASSERT_NE(first, active.end()) << "the progress window never became active";
  EXPECT_EQ(std::count(first, active.end(), "other"), 0) << "another window took the activation during the job";
}

TEST_F(PrintButton, AfterACompletedJobTheFocusIsBackOnThePrintButton) {
  PrintIntoTheFile();
  ClickPrint();
  ExpectProgressWindowActiveToTheEnd(activeDuringJob_);
  EXPECT_GE(ReadPdfPages(Output().toStdString()).size(), 3u);
  EXPECT_EQ(FocusedName(), "按钮6");
  EXPECT_TRUE(QApplication::activeWindow() == app_.Form().window.Widget());
}

TEST_F(PrintButton, AfterTheDialogIsCancelledTheFocusIsBackOnThePrintButton) {
  user_.Then<QPrintDialog>([](QPrintDialog* dialog) { dialog->reject(); });
  ClickPrint();
  EXPECT_TRUE(activeDuringJob_.empty());
  EXPECT_EQ(FocusedName(), "按钮6");
}

TEST_F(PrintButton, CancelledFromTheProgressWindowByKeyboardTheFocusIsBackOnThePrintButton) {
  PrintIntoTheFile();
  std::string keyTakenBy;
  ClickPrint([&](QWidget*) {
    if (!keyTakenBy.empty() || ShownPageNumber() != "2") return;
    // The key goes where the keyboard focus is, as a typed key would.
    QWidget* focused = QApplication::focusWidget();
    keyTakenBy = focused == nullptr ? "nothing" : focused == CancelButton() ? "中止打印" : "another widget";
    if (focused != nullptr) QTest::keyClick(focused, Qt::Key_Space);
  });
  EXPECT_EQ(keyTakenBy, "中止打印");
  ExpectProgressWindowActiveToTheEnd(activeDuringJob_);
  EXPECT_EQ(ReadPdfPages(Output().toStdString()).size(), 2u) << "cancelled on page 2";
  EXPECT_EQ(FocusedName(), "按钮6");
}

TEST_F(PrintButton, TwoCopiesChosenInTheDialogPutThePagesTwiceIntoTheFile) {
  app_.Form().编辑框2.SetText(Gbk("麻黄\r\n桂枝"));
  PrintIntoTheFile(2);
  ClickPrint();
  const std::vector<PdfPage> pages = ReadPdfPages(Output().toStdString());
  ASSERT_EQ(pages.size(), 2u);
  for (const PdfPage& page : pages) {
    ASSERT_EQ(page.lines.size(), 2u);
    EXPECT_EQ(page.lines[0].text, "麻黄");
    EXPECT_EQ(page.lines[1].text, "桂枝");
  }
}

}  // namespace
}  // namespace quorvel::testing
