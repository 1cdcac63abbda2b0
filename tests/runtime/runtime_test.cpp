/*
 * Checks message boxes, the text and exit code of a runtime error, and the conversion between the
 * program's GBK paths and local ones. Text goes in as GBK and is compared as UTF-8, so Gbk and
 * GbkToUtf8 stand at the two ends of most checks. A MessageBoxRecorder notes the boxes that the
 * code under test raises.
 */
#include <gtest/gtest.h>

#include "message_box_recorder.h"
#include "runtime/message_box.h"
#include "runtime/program_directory.h"
#include "runtime/runtime_error.h"
#include "text/gbk.h"

#include <QMessageBox>

namespace quorvel {
namespace {

using testing::MessageBoxRecorder;

TEST(ShowMessageBox, DefaultTitleAndIcons) {
  MessageBoxRecorder recorder;
  ShowMessageBox(Gbk("请输入药名！"), kMessageBoxOk);
  ShowMessageBox(Gbk("不能连接数据库！"), kMessageBoxStop, Gbk("Quorvel"));
  ShowMessageBox("x", kMessageBoxQuestion);
  ShowMessageBox("y", kMessageBoxExclamation);
  ShowMessageBox("z", kMessageBoxOk, "");  // an empty title is no title
  const auto& seen = recorder.Seen();
  // An assertion rather than an expectation, because the indexing below would run past the end of
  // a shorter list.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].title, "信息：");
  EXPECT_EQ(seen[0].text, "请输入药名！");
  EXPECT_EQ(seen[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen[1].title, "Quorvel");
  EXPECT_EQ(seen[1].icon, QMessageBox::Critical);
  EXPECT_EQ(seen[2].icon, QMessageBox::Question);
  EXPECT_EQ(seen[3].icon, QMessageBox::Warning);
  EXPECT_EQ(seen[4].title, "信息：");
}

TEST(RuntimeErrorText, LaysOutNumberAndMessage) {
  EXPECT_EQ(GbkToUtf8(RuntimeErrorText(std::nullopt, Gbk("指定字段不存在"))),
            "运行时出错!\r\n\r\n错误信息：指定字段不存在\r\n");
  EXPECT_EQ(GbkToUtf8(RuntimeErrorText(2, Gbk("未得到所需要的数值型数据"))),
            "运行时出错!\r\n\r\n错误代码：2\r\n\r\n错误信息：未得到所需要的数值型数据\r\n");
  // A code of 0 adds no code line, just as std::nullopt adds none, so only the heading remains.
  EXPECT_EQ(GbkToUtf8(RuntimeErrorText(0, std::nullopt)), "运行时出错!\r\n\r\n");
  // An empty message is no message.
  EXPECT_EQ(GbkToUtf8(RuntimeErrorText(5, "")), "运行时出错!\r\n\r\n错误代码：5\r\n\r\n");
}

TEST(ReportRuntimeErrorDeathTest, ShowsTheBoxThenExitsWithMinusOne) {
  // In this style the child runs the test binary anew instead of going on from a bare fork, which
  // would carry over only the calling thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // An exit status keeps the low eight bits, so -1 arrives as 255.
  EXPECT_EXIT(
      {
        MessageBoxRecorder recorder([](const testing::SeenMessageBox& box) {
          // This runs in the child, so the match is reported through stderr, where the parent
          // looks for the text.
          if (box.title == "错误" && box.text == "运行时出错!\r\n\r\n错误信息：未找到指定标记的组件\r\n") {
            fprintf(stderr, "box-ok\n");
          }
        });
        ReportRuntimeError(std::nullopt, Gbk("未找到指定标记的组件"));
      },
      ::testing::ExitedWithCode(255), "box-ok");
}

TEST(ProgramDirectory, TheFolderIsOpenedByItsOwnBytesAndOnlyTheJoinsBackslashSeparates) {
  struct Case {
    std::string folder;  // local bytes
    std::string shown;   // UTF-8, as the user sees the folder
  };
  const Case cases[] = {
      {"/opt/草药 查询", "/opt/草药 查询"},
      {"/srv/a\\b", "/srv/a\\b"},
      {"/srv/\xFF\xFE", "/srv/\uFFFD\uFFFD"},  // not UTF-8
      {"", ""},                              // the root folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    SetProgramDirectoryForTesting(c.folder);
    EXPECT_EQ(GbkToUtf8(GetProgramDirectory()), c.shown);
    // Only the backslash added here becomes a slash: "/srv/a\b" joined with "\drug.dat" gives
    // "/srv/a\b/drug.dat".
    const std::string herbDatabase = GbkPathToLocal(GetProgramDirectory() + "\\drug.dat");
    EXPECT_EQ(herbDatabase, c.folder + "/drug.dat");
    EXPECT_EQ(GbkToUtf8(LocalPathToGbk(herbDatabase)), c.shown + "/drug.dat");
    EXPECT_EQ(ProgramFileLocalPath("quorvel.ini"), c.folder + "/quorvel.ini");
    // The root is held as an empty string so that joins give "/drug.dat" and not "//drug.dat";
    // asked for by itself it has to be "/".
    EXPECT_EQ(ProgramDirectoryLocalPath(), c.folder.empty() ? "/" : c.folder);
  }
  // The loop ended with the empty folder set, and the checks below depend on this one.
  SetProgramDirectoryForTesting("/srv/a\\b");
  EXPECT_EQ(GbkPathToLocal(GetProgramDirectory()), "/srv/a\\b");
  EXPECT_EQ(GbkPathToLocal(GetProgramDirectory() + Gbk("\\帮助\\x.txt")), "/srv/a\\b/帮助/x.txt");
  // Every other path: '\' is a separator, also right after a GBK character whose second
  // byte is 0x5C, which stays whole.
  EXPECT_EQ(GbkPathToLocal(Gbk("/srv/a\\c\\drug.dat")), "/srv/a/c/drug.dat");
  EXPECT_EQ(GbkPathToLocal("\x81\x5C\\flag.edb"), "乗/flag.edb");
  EXPECT_EQ(GbkPathToLocal(".\\flag.edb"), "./flag.edb");
  EXPECT_EQ(GbkPathToLocal("flag.edb"), "flag.edb");
}

}  // namespace
}  // namespace quorvel
