#include <gtest/gtest.h>

#include <memory>

#include "app_fixture.h"
#include "pdf_text.h"
#include "print_result_pane.h"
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

}  // namespace
}  // namespace quorvel::testing
