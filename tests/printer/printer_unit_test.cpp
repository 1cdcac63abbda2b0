/*
 * Runs whole print jobs against a PDF file and checks the result as a user would find it. Scripted
 * answers replace the print and save dialogs, BeginPrintJob starts the job, PrintText draws into
 * it and EndPrintJob completes the file, which is then read back through pdftotext. Page breaks
 * are tested with numbered lines, whose count per page is measured first. Timers with a zero
 * interval watch the progress window or press its button while PrintText is still running.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "message_box_recorder.h"
#include "pdf_text.h"
#include "printer/printer_font.h"
#include "printer/printer_unit.h"
#include "progress_probe.h"
#include "scripted_print_dialogs.h"
#include "temp_folder.h"
#include "text/gbk.h"

namespace quorvel::printing {
namespace {

using testing::CancelButton;
using testing::LabelTexts;
using testing::NumberedLine;
using testing::NumberedLines;
using testing::PdfPage;
using testing::ReadPdfPages;
using testing::ScriptedPrintDialogs;
using testing::ShownPageNumber;
using testing::VisibleProgressWindow;
using testing::WithoutBlanks;

// The distance between two printed lines in PDF points: the height of "W" in the printer
// font plus 2 printer pixels, at the resolution of Qt's PDF output.
double ExpectedLineStep() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QFontMetrics metrics(PrinterFont(), &printer);
  // The sum is in printer pixels and 72 points make an inch: a height of 198 at 1200 dots per inch
  // would give 200 * 72 / 1200 = 12 points.
  return (metrics.size(Qt::TextSingleLine, QStringLiteral("W")).height() + 2) * 72.0 / printer.resolution();
}

// Holds one printer unit, a visible main window that a job may disable, and a folder for the
// output. All jobs of a test write to the same path, so a file has to be read before the next job
// begins.
class PrintToFile : public ::testing::Test {
 protected:
  PrintToFile() {
    auto dialogs = std::make_unique<ScriptedPrintDialogs>();
    // Taken before ownership moves to the unit, so that tests can still change the answers and
    // look at what the dialogs were offered.
    dialogs_ = dialogs.get();
    unit_ = std::make_unique<PrinterUnit>(std::move(dialogs));
    dialogs_->outputFile = QString::fromStdString(OutputPath());
    mainWindow_.setWindowTitle(QStringLiteral("main"));
    mainWindow_.show();
  }

  std::string OutputPath() const { return (folder_ / "Output.prn").string(); }

  // A whole job of one text, with the progress window; `pageShown` gets the page number
  // the window shows once the text is printed.
  std::vector<PdfPage> PrintJob(const GbkString& text, std::string* pageShown = nullptr) {
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(BeginPrintJob(*unit_, true, true));
    PrintText(*unit_, text);
    // Has to be read before EndPrintJob, which takes the progress window away.
    if (pageShown != nullptr) *pageShown = ShownPageNumber();
    EndPrintJob(*unit_);
    return ReadPdfPages(OutputPath());
  }

  // How many numbered lines one page holds, measured on a job of several pages.
  size_t LinesPerPage() {
    // With at least three pages, the first two are both followed by more text and therefore full,
    // so their line counts can be compared.
    const std::vector<PdfPage> pages = PrintJob(NumberedLines(300));
    EXPECT_GE(pages.size(), 3u);
    // Zero makes the callers' check for more than 10 lines stop their test.
    if (pages.size() < 3) return 0;
    EXPECT_EQ(pages[1].lines.size(), pages[0].lines.size()) << "every full page holds as many lines";
    return pages[0].lines.size();
  }

  testing::TempFolder folder_;
  testing::MessageBoxRecorder boxes_;
  QWidget mainWindow_;
  // Not owned; the object belongs to unit_.
  ScriptedPrintDialogs* dialogs_ = nullptr;
  std::unique_ptr<PrinterUnit> unit_;
};

TEST_F(PrintToFile, MedicineRecordHasOneEmptyLineAfterEachParagraphAndTwoAfterTheLast) {
  const std::vector<std::string> paragraphs = {
      "【药物名称】：麻黄", "【类    别】：解表药", "【英文名称】：Ephedra", "【别    名】：龙沙、卑相",
      "【来    源】：麻黄科植物草麻黄的草质茎", "【植物形态】：草本状灌木", "【生 长 地】：内蒙古、山西",
      "【采    制】：秋季采割", "【化学成分】：麻黄碱", "【性    味】：辛、微苦，温。",
      "【功能主治】：发汗散寒，宣肺平喘", "【附    注】：体虚自汗者慎用"};
  std::string record;
  for (const std::string& paragraph : paragraphs) record += paragraph + "\r\n\r\n";

  ASSERT_TRUE(BeginPrintJob(*unit_, true, true));
  PrintText(*unit_, Gbk(record));
  // A further text in the same job goes on below what was printed.
  PrintText(*unit_, Gbk("完"));
  EndPrintJob(*unit_);

  const std::vector<PdfPage> pages = ReadPdfPages(OutputPath());
  ASSERT_EQ(pages.size(), 1u);
  const auto& lines = pages[0].lines;
  // Empty lines do not appear in pdftotext's output, so only the paragraphs and the further text
  // are counted; the spacing below proves the empty lines.
  ASSERT_EQ(lines.size(), paragraphs.size() + 1) << testing::Describe(pages[0]);
  // The text starts at the top-left corner of the printable area, the whole page for PDF.
  EXPECT_LT(std::abs(lines[0].top), 1.0);
  EXPECT_LT(std::abs(lines[0].left), 1.0);
  const double step = ExpectedLineStep();
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    EXPECT_EQ(WithoutBlanks(lines[i].text), WithoutBlanks(paragraphs[i]));
    // Paragraph 3, for instance, has to lie 6 line steps below the first.
    EXPECT_NEAR(lines[i].top - lines[0].top, 2 * i * step, 0.01) << "paragraph " << i;
  }
  // Twelve paragraphs and their empty lines take 24 line steps, the second empty line after
  // the last paragraph one more.
  EXPECT_EQ(lines.back().text, "完");
  EXPECT_NEAR(lines.back().top - lines[0].top, 25 * step, 0.01);
}

TEST_F(PrintToFile, LineBreaksGiveOneLineEachAndEmptyLinesOnlyWhereTheRuleSays) {
  // 甲 LF LF 乙: consecutive lines. 乙 CR LF CR LF 丙, 丙 CR CR 丁 and 丁 LF CR 戊: one
  // empty line between.
  const std::vector<PdfPage> pages = PrintJob(Gbk("甲\n\n乙\r\n\r\n丙\r\r丁\n\r戊"));
  ASSERT_EQ(pages.size(), 1u);
  const auto& lines = pages[0].lines;
  // The number is the line on the page, counted from 0. The empty lines take 2, 4 and 6, which
  // puts the last three characters on 3, 5 and 7.
  const std::vector<std::pair<std::string, int>> expected = {{"甲", 0}, {"乙", 1}, {"丙", 3}, {"丁", 5}, {"戊", 7}};
  ASSERT_EQ(lines.size(), expected.size()) << testing::Describe(pages[0]);
  const double step = ExpectedLineStep();
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[i].text, expected[i].first);
    EXPECT_NEAR(lines[i].top - lines[0].top, expected[i].second * step, 0.01) << expected[i].first;
  }
}

TEST_F(PrintToFile, NewPageWhenTheNextLineDoesNotFit) {
  // Measured rather than fixed, since it depends on the printer font and the paper size.
  const size_t perPage = LinesPerPage();
  ASSERT_GT(perPage, 10u);
  const int full = static_cast<int>(perPage);

  struct PageCase {
    const char* name;
    GbkString text;
    size_t pages;
    std::vector<size_t> linesPerPage;
  };
  // The last two cases sit on either side of the limit. A break after a full page adds an empty
  // line number full + 1, which needs a new page; full - 2 lines and two breaks make exactly full
  // lines, of which pdftotext reports full - 2.
  const std::vector<PageCase> cases = {
      {"empty pane: one empty page", "", 1, {0}},
      {"exactly one page", NumberedLines(full), 1, {perPage}},
      {"one line more", NumberedLines(full + 1), 2, {perPage, 1}},
      {"three pages", NumberedLines(3 * full), 3, {perPage, perPage, perPage}},
      {"a trailing empty line that does not fit begins an empty page", NumberedLines(full) + "\r\n", 2,
       {perPage, 0}},
      {"trailing empty lines that fit stay on the page", NumberedLines(full - 2) + "\r\n\r\n", 1, {perPage - 2}},
  };
  for (const PageCase& c : cases) {
    std::string pageShown;
    const std::vector<PdfPage> pages = PrintJob(c.text, &pageShown);
    ASSERT_EQ(pages.size(), c.pages) << c.name;
    // Read after the text is printed, the number shown is that of the last page begun, which
    // equals the page count.
    EXPECT_EQ(pageShown, std::to_string(c.pages)) << c.name;
    // Runs on across the pages, so a line lost or repeated at a page turn is noticed.
    int next = 1;
    for (size_t p = 0; p < pages.size(); ++p) {
      ASSERT_EQ(pages[p].lines.size(), c.linesPerPage[p]) << c.name << ", page " << p + 1;
      for (const auto& line : pages[p].lines) EXPECT_EQ(line.text, NumberedLine(next++)) << c.name;
    }
  }
}

TEST_F(PrintToFile, LongParagraphIsOneLineCutOffAtThePageEdge) {
  std::string paragraph = "【功能主治】：";
  // 400 characters without a break, far more than fit across the page.
  for (int i = 0; i < 200; ++i) paragraph += "发汗";
  const std::vector<PdfPage> pages = PrintJob(Gbk(paragraph + "\r\n乙"));
  ASSERT_EQ(pages.size(), 1u);
  const auto& lines = pages[0].lines;
  ASSERT_EQ(lines.size(), 2u) << testing::Describe(pages[0]);
  // rfind with position 0 tests for a prefix.
  EXPECT_EQ(lines[0].text.rfind("【功能主治】：发汗发汗", 0), 0u) << lines[0].text;
  EXPECT_LT(lines[0].text.size(), paragraph.size()) << "only what fits on the page is printed";
  // The last glyph may begin before the edge and reach past it, hence the 12 points of allowance.
  EXPECT_LE(lines[0].right, pages[0].width + 12) << "nothing beyond the glyph at the edge";
  EXPECT_EQ(lines[1].text, "乙");
  EXPECT_NEAR(lines[1].top - lines[0].top, ExpectedLineStep(), 0.01);
}

TEST_F(PrintToFile, CancelKeepsThePagesBegunSoFarAndStopsTheText) {
  const size_t perPage = LinesPerPage();
  ASSERT_GT(perPage, 10u);

  ASSERT_TRUE(BeginPrintJob(*unit_, true, true));
  QTimer clicker;
  // With a zero interval the timer fires whenever events are processed, so the click can only
  // arrive if PrintText handles events between lines.
  clicker.setInterval(0);
  QObject::connect(&clicker, &QTimer::timeout, [&] {
    if (ShownPageNumber() != "2") return;
    // Stopped before the click, so that events handled during the click cannot cause a second one.
    clicker.stop();
    QTest::mouseClick(CancelButton(), Qt::LeftButton);
  });
  clicker.start();
  PrintText(*unit_, NumberedLines(300));

  // Cancelling alone has to end the job, close the window and enable the main window again;
  // EndPrintJob has not been called yet.
  EXPECT_FALSE(unit_->JobRunning());
  EXPECT_EQ(VisibleProgressWindow(), nullptr);
  EXPECT_TRUE(mainWindow_.isEnabled());
  // An unchanged size afterwards shows that the cancel had already completed the file and that
  // EndPrintJob is harmless without a job.
  const auto sizeAfterCancel = std::filesystem::file_size(OutputPath());
  EndPrintJob(*unit_);
  EXPECT_EQ(std::filesystem::file_size(OutputPath()), sizeAfterCancel) << "the job was already ended";

  const std::vector<PdfPage> pages = ReadPdfPages(OutputPath());
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].lines.size(), perPage);
  ASSERT_FALSE(pages[1].lines.empty()) << "the page in progress is printed";
  EXPECT_EQ(pages[1].lines.front().text, NumberedLine(static_cast<int>(perPage) + 1));
  EXPECT_LT(pages[1].lines.size(), perPage) << "the rest of the text is not printed";
  EXPECT_TRUE(boxes_.Seen().empty());
}

TEST_F(PrintToFile, NoJobAndNothingShownWhenADialogIsCancelledOrThePrinterCannotStart) {
  struct FailCase {
    const char* name;
    testing::PrintDialogAnswer answer;
    std::optional<QString> outputFile;
    bool progressShownOnTheWay;
  };
  const QString output = QString::fromStdString(OutputPath());
  testing::PrintDialogAnswer cancelled;
  cancelled.confirm = false;
  // Differs from the initial single copy, so that the check at the end would notice a cancelled
  // choice being kept.
  cancelled.copies = 4;
  testing::PrintDialogAnswer missingPrinter;
  missingPrinter.printToFile = false;
  missingPrinter.printerName = QStringLiteral("无此打印机");
  // An empty optional as the output file means that the save dialog was cancelled; an empty answer
  // leaves the print dialog's proposals as they are.
  const std::vector<FailCase> cases = {
      {"print dialog cancelled", cancelled, output, false},
      {"save-file dialog cancelled", {}, std::nullopt, false},
      {"printer that cannot start a document", missingPrinter, output, true},
  };
  for (const FailCase& c : cases) {
    dialogs_->printAnswer = c.answer;
    dialogs_->outputFile = c.outputFile;
    bool progressSeen = false;
    QTimer watcher;
    watcher.setInterval(0);
    // Collects every sighting, since a window shown only briefly would be gone by the time
    // BeginPrintJob returns.
    QObject::connect(&watcher, &QTimer::timeout, [&] { progressSeen |= VisibleProgressWindow() != nullptr; });
    watcher.start();

    EXPECT_FALSE(BeginPrintJob(*unit_, true, true)) << c.name;
    EXPECT_FALSE(unit_->JobRunning()) << c.name;
    EXPECT_EQ(VisibleProgressWindow(), nullptr) << c.name;
    EXPECT_TRUE(mainWindow_.isEnabled()) << c.name;
    // After a failed begin, both calls have to do nothing; the missing output file below confirms
    // it.
    PrintText(*unit_, Gbk("麻黄"));
    EndPrintJob(*unit_);
    QCoreApplication::processEvents();
    // Where the window may appear on the way, a sighting is allowed but not demanded.
    if (!c.progressShownOnTheWay) {
      EXPECT_FALSE(progressSeen) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(OutputPath())) << c.name;
  }
  EXPECT_EQ(unit_->Remembered().copies, 1) << "a cancelled dialog's choices are not kept";
  EXPECT_TRUE(boxes_.Seen().empty());
}

TEST_F(PrintToFile, CopiesAndCollationAreProposedAgainButEveryJobStartsInPortrait) {
  dialogs_->printAnswer.copies = 3;
  dialogs_->printAnswer.collate = true;
  dialogs_->printAnswer.orientation = QPageLayout::Landscape;
  std::vector<PdfPage> pages = PrintJob(Gbk("麻黄"));
  // The copies are drawn as pages of the file, so a one-page text in three copies gives three
  // pages.
  ASSERT_EQ(pages.size(), 3u) << "one page for each copy";
  EXPECT_GT(pages[0].width, pages[0].height) << "the dialog's orientation holds for its own job";

  dialogs_->printAnswer = {};  // the proposed three copies, collated, are kept
  pages = PrintJob(Gbk("麻黄"));
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_LT(pages[0].width, pages[0].height);

  // These records hold what each dialog proposed, not what was answered: the first shows the
  // initial values, the second the copies and collation kept from the first job.
  ASSERT_EQ(dialogs_->printDialogsShown.size(), 2u);
  const auto& first = dialogs_->printDialogsShown[0];
  EXPECT_EQ(first.copies, 1);
  EXPECT_FALSE(first.collate);
  EXPECT_EQ(first.orientation, QPageLayout::Portrait);
  const auto& second = dialogs_->printDialogsShown[1];
  EXPECT_EQ(second.copies, 3);
  EXPECT_TRUE(second.collate);
  EXPECT_EQ(second.orientation, QPageLayout::Portrait);
  EXPECT_EQ(dialogs_->outputFileDialogsShown, 2);
}

// PDF output ignores the copy count, so the unit draws the copies itself: collated, the
// whole document once per copy; not collated, every page as often as there are copies.
TEST_F(PrintToFile, EveryCopyIsInTheFileInTheChosenOrder) {
  // Measured before the loop sets any copies, while a job still prints each page once.
  const int full = static_cast<int>(LinesPerPage());
  ASSERT_GT(full, 10);
  const std::string second = NumberedLine(full + 1);
  struct CopiesCase {
    const char* name;
    int copies;
    bool collate;
    bool cancelOnPageTwo;
    std::vector<std::string> firstLines;  // of each page in the file
  };
  const std::vector<CopiesCase> cases = {
      {"two copies, collated", 2, true, false, {"第1行", second, "第1行", second}},
      {"two copies, not collated", 2, false, false, {"第1行", "第1行", second, second}},
      {"three copies, not collated", 3, false, false, {"第1行", "第1行", "第1行", second, second, second}},
      {"collated and cancelled on page 2: the pages begun", 2, true, true, {"第1行", second, "第1行", second}},
  };
  for (const CopiesCase& c : cases) {
    dialogs_->printAnswer.copies = c.copies;
    dialogs_->printAnswer.collate = c.collate;
    ASSERT_TRUE(BeginPrintJob(*unit_, true, true));
    QTimer canceller;
    canceller.setInterval(0);
    // The cancel waits for page 2, so that both a complete and an unfinished page have to be
    // repeated for the second copy.
    QObject::connect(&canceller, &QTimer::timeout, [&] {
      if (ShownPageNumber() == "2" && CancelButton() != nullptr) CancelButton()->click();
    });
    if (c.cancelOnPageTwo) canceller.start();
    // One line more than a page gives two pages. The cancelled case has text for three, so a
    // cancel without effect would leave 6 pages in the file instead of 4.
    PrintText(*unit_, NumberedLines(c.cancelOnPageTwo ? 3 * full : full + 1));
    EndPrintJob(*unit_);

    const std::vector<PdfPage> pages = ReadPdfPages(OutputPath());
    std::vector<std::string> firstLines;
    for (const PdfPage& page : pages) firstLines.push_back(page.lines.empty() ? "" : page.lines.front().text);
    EXPECT_EQ(firstLines, c.firstLines) << c.name;
    // Every copy of a page holds all of it, also of the page that the cancel cut short.
    std::map<std::string, size_t> linesOfPage;
    for (size_t p = 0; p < pages.size(); ++p) {
      // The first line identifies a page. emplace keeps the entry of the first copy, and each
      // later copy is compared with that line count.
      const auto [first, added] = linesOfPage.emplace(firstLines[p], pages[p].lines.size());
      if (!added) {
        EXPECT_EQ(pages[p].lines.size(), first->second) << c.name << ", page " << p + 1;
      }
    }
  }
}

TEST_F(PrintToFile, ProgressWindowShowsTheJobAndDisablesTheOtherWindows) {
  // Disabled before the job begins, to show that ending it enables only the windows that the job
  // itself disabled.
  QWidget disabledBefore;
  disabledBefore.setEnabled(false);
  disabledBefore.show();

  ASSERT_TRUE(BeginPrintJob(*unit_, true, true));
  QWidget* window = VisibleProgressWindow();
  ASSERT_NE(window, nullptr);
  // Captions and values alternate; the destination shows the file's name without its folder.
  const std::vector<std::string> expected = {"打印作业名：", "未命名打印作业", "打印目的：", "Output.prn",
                                             "已打印份数：", "1",             "当前页号：", "1"};
  EXPECT_EQ(LabelTexts(window), expected);
  ASSERT_NE(CancelButton(), nullptr);
  EXPECT_EQ(CancelButton()->text().toStdString(), "中止打印");
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  // close() returns false when the window refuses the close event.
  EXPECT_FALSE(window->close()) << "only the job closes it";
  EXPECT_TRUE(window->isVisible());
  const QRect screen = window->screen()->availableGeometry();
  // Horizontal and vertical offsets are added, and 2 pixels in all are allowed for rounding when
  // the window is centred.
  EXPECT_LE((window->frameGeometry().center() - screen.center()).manhattanLength(), 2)
      << window->frameGeometry().x() << "," << window->frameGeometry().y() << " " << window->frameGeometry().width()
      << "x" << window->frameGeometry().height() << " on " << screen.width() << "x" << screen.height();

  // Modal and active, its button holding the keyboard focus, so Space cancels the job.
  EXPECT_EQ(QApplication::activeModalWidget(), window);
  // Activation comes asynchronously from the window system, so it is awaited before the focus is
  // checked.
  EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  EXPECT_EQ(QApplication::focusWidget(), CancelButton());
  EXPECT_TRUE(window->isEnabled());
  EXPECT_FALSE(mainWindow_.isEnabled());
  EXPECT_FALSE(disabledBefore.isEnabled());
  EXPECT_FALSE(BeginPrintJob(*unit_, true, true)) << "one job at a time";
  // The refused second job must not even have opened a print dialog.
  EXPECT_EQ(dialogs_->printDialogsShown.size(), 1u);

  EndPrintJob(*unit_);
  EXPECT_EQ(VisibleProgressWindow(), nullptr);
  EXPECT_TRUE(mainWindow_.isEnabled());
  EXPECT_FALSE(disabledBefore.isEnabled()) << "a window disabled before stays so";
}

TEST_F(PrintToFile, WithoutProgressNoWindowIsShownOrDisabled) {
  // The third argument decides about the progress window; without it the main window has to stay
  // usable during the job.
  ASSERT_TRUE(BeginPrintJob(*unit_, true, false));
  EXPECT_EQ(VisibleProgressWindow(), nullptr);
  EXPECT_TRUE(mainWindow_.isEnabled());
  PrintText(*unit_, Gbk("麻黄"));
  EndPrintJob(*unit_);
  const std::vector<PdfPage> pages = ReadPdfPages(OutputPath());
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].lines.size(), 1u);
  EXPECT_EQ(pages[0].lines[0].text, "麻黄");
}

}  // namespace
}  // namespace quorvel::printing
