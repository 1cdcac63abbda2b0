/*
 * Checks ReadViewMode and WriteViewMode against a real flag.edb in a temporary folder: what they
 * store and return, which message boxes appear when the file cannot serve, and how two processes
 * share it. The calls take no path, so the fixture puts the test into the folder and installs the
 * password in the program settings first. Tests build the file, run the calls, with a
 * MessageBoxRecorder where boxes matter, and compare the outcome. A read that ends the process
 * runs in a death test's child, and the second instance is a separate program driven through Peer.
 */
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QProcess>
#include <functional>
#include <optional>
#include <sstream>

#include "message_box_recorder.h"
#include "program_settings.h"
#include "settings_fixture.h"
#include "settingsdb/settings_database.h"
#include "temp_folder.h"
#include "text/gbk.h"
#include "view_mode_store.h"

namespace quorvel::testing {
namespace {

using namespace sdb;
namespace fs = std::filesystem;

const std::string kPassword = "view-mode-test-pw";

class ViewModeStore : public ::testing::Test {
 protected:
  ViewModeStore() {
    ProgramSettings settings;
    settings.settingsDatabasePassword = kPassword;
    SetProgramSettingsForTesting(settings);
  }
  TempFolder folder_;
  // Declared after folder_, which it needs, and so destroyed before it.
  InFolder here_{folder_.Path()};
  fs::path flag_ = folder_ / "flag.edb";
};

std::vector<std::string> Texts(const std::vector<SeenMessageBox>& boxes) {
  std::vector<std::string> texts;
  for (const SeenMessageBox& box : boxes) texts.push_back(box.text);
  return texts;
}

// Compares the whole list, so a missing, extra or reordered box fails as well as a wrong text.
void ExpectSettingsErrorBoxes(const MessageBoxRecorder& recorder, const std::vector<std::string>& texts) {
  EXPECT_EQ(Texts(recorder.Seen()), texts);
  for (const SeenMessageBox& box : recorder.Seen()) {
    EXPECT_EQ(box.title, "Quorvel");
    EXPECT_EQ(box.icon, QMessageBox::Question);
  }
}

// One way the settings database can be unusable, what writing shows, and what reading does.
struct FailureCase {
  std::string name;
  std::function<void(const fs::path&)> make;
  std::vector<std::string> writeBoxes;
  std::optional<std::int32_t> readResult;  // else reading stops with `stopText`
  std::string stopText;
};

const std::string kNoDatabaseStop = "运行时出错!\r\n\r\n错误信息：未指定当前数据库或者指定数据库未打开\r\n";
const std::string kNotNumericStop = "运行时出错!\r\n\r\n错误代码：2\r\n\r\n错误信息：未得到所需要的数值型数据\r\n";

void MakeGood(const fs::path& p) { MakeSettingsFile(p, TableOf({std::int32_t{1}}), kPassword); }

// Where the open fails, writing shows two boxes: the open's own error, then -67, because the write
// goes on without a current database. Where the open succeeds, only the failing step's box
// appears. An empty third entry means that reading stops the program; a file without records is
// the exception and reads as 0.
const FailureCase kFailureCases[] = {
    {"Missing", [](const fs::path&) {}, {"错误码-3,指定文件未找到", "错误码-67,未设置当前数据库"}, {}, kNoDatabaseStop},
    {"WrongPassword",
     [](const fs::path& p) { MakeSettingsFile(p, TableOf({std::int32_t{1}}), "another-password"); },
     {"错误码-78,未提供数据库访问密码或提供了错误的密码", "错误码-67,未设置当前数据库"},
     {},
     kNoDatabaseStop},
    {"ReadOnlyFile",
     [](const fs::path& p) {
       MakeGood(p);
       fs::permissions(p, fs::perms(0444));
     },
     {"错误码-6,指定文件不能被访问", "错误码-67,未设置当前数据库"},
     {},
     kNoDatabaseStop},
    {"NoAccessRight",
     [](const fs::path& p) {
       MakeGood(p);
       fs::permissions(p, fs::perms::none);
     },
     {"错误码-6,指定文件不能被访问", "错误码-67,未设置当前数据库"},
     {},
     kNoDatabaseStop},
    {"NotADatabase",
     [](const fs::path& p) { WriteBytes(p, std::vector<std::uint8_t>(300, 'x')); },
     {"错误码-22,指定文件不是数据库文件", "错误码-67,未设置当前数据库"},
     {},
     kNoDatabaseStop},
    {"NoRecord",
     [](const fs::path& p) {
       // The field list stays, so the file opens normally and only the record is absent.
       SettingsTable table = TableOf({std::int32_t{1}});
       table.records.clear();
       MakeSettingsFile(p, table, kPassword);
     },
     {"错误码-60,现行记录不存在"},
     0,
     ""},
    {"TextField1",
     [](const fs::path& p) { MakeSettingsFile(p, TableOf({Gbk("1")}), kPassword); },
     {"错误码-72,所提供数据的类型与字段类型不匹配"},
     {},
     kNotNumericStop},
    {"BooleanField1",
     [](const fs::path& p) { MakeSettingsFile(p, TableOf({true}), kPassword); },
     {"错误码-72,所提供数据的类型与字段类型不匹配"},
     {},
     kNotNumericStop},
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class ViewModeStoreFailure : public ViewModeStore, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ViewModeStoreFailure, BoxesAndReadOutcome) {
  const FailureCase& c = GetParam();
  c.make(flag_);
  const auto bytesBefore = FileBytes(flag_);

  // Reading first, so the child process of the death test does not write.
  if (c.readResult) {
    MessageBoxRecorder recorder;
    EXPECT_EQ(ReadViewMode(), *c.readResult);
    EXPECT_TRUE(recorder.Seen().empty());
  } else {
    // In this style the child starts the test program afresh and runs this test again up to the
    // statement below, so the fixture and c.make also run there, on a folder of the child's own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
          MessageBoxRecorder recorder([&](const SeenMessageBox& box) {
            // The recorder already counts the box being shown. Any box before the stop's would
            // make the count 2, the line would not be printed, and the match on standard error
            // would fail.
            if (recorder.Seen().size() == 1 && box.title == "错误" && box.text == c.stopText &&
                box.icon == QMessageBox::Critical) {
              fprintf(stderr, "only-the-stop-box\n");
            }
          });
          ReadViewMode();
        },
        ::testing::ExitedWithCode(255), "only-the-stop-box");
  }

  MessageBoxRecorder recorder;
  WriteViewMode(2);
  ExpectSettingsErrorBoxes(recorder, c.writeBoxes);
  EXPECT_EQ(FileBytes(flag_), bytesBefore) << "a failed write leaves the file as it was";
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewModeStoreFailure, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return info.param.name; });

// Fractions are cut towards zero, so -2.9 gives -2 and not -3. Wide integers keep their low 32
// bits, read as signed: 2^32 + 3 gives 3, and 0x80000000 gives the smallest 32-bit value. That
// value is written as a subtraction because 2147483648 does not fit an int.
TEST_F(ViewModeStore, ReadConvertsNumbersTo32Bits) {
  const std::pair<SettingsValue, std::int32_t> cases[] = {
      {2.9, 2},
      {-2.9, -2},
      {2.9f, 2},
      {-2.9f, -2},
      {std::uint8_t{255}, 255},
      {std::int16_t{-300}, -300},
      {std::int32_t{-2147483647 - 1}, -2147483647 - 1},
      {(std::int64_t{1} << 32) + 3, 3},
      {std::int64_t{0x80000000}, -2147483647 - 1},
      {std::int64_t{-1}, -1},
      {4294967298.75, 2},  // 2^32 + 2.75: truncated, then the low 32 bits
      {1e30, 0},           // beyond 64 bits
  };
  for (const auto& [stored, expected] : cases) {
    MakeSettingsFile(flag_, TableOf({stored}), kPassword);
    EXPECT_EQ(ReadViewMode(), expected) << "type " << static_cast<int>(TypeOf(stored));
  }
}

TEST_F(ViewModeStore, WriteChangesOnlyField1OfTheFirstRecord) {
  for (const SettingsValue& first : {SettingsValue(std::uint8_t{0}), SettingsValue(0.5), SettingsValue(2.5f),
                                     SettingsValue(std::int64_t{-9})}) {
    SettingsTable table = TableOf({first, Gbk("别名"), SettingsByteSet{1, 2, 3}}, 2);
    // Makes the two records differ in field 2 as well, so that mixing them up would show in the
    // comparison.
    table.records[1][1] = Gbk("第二条");
    MakeSettingsFile(flag_, table, kPassword);
    MessageBoxRecorder recorder;
    WriteViewMode(3);
    EXPECT_TRUE(recorder.Seen().empty());

    SettingsTable expected = table;
    std::visit(
        [](auto& v) {
          // The field keeps its stored type and takes the value 3 in it, 3.0 for a double. The
          // branch is compiled only for arithmetic types, since the visitor is instantiated for
          // each type a value can hold.
          if constexpr (std::is_arithmetic_v<std::decay_t<decltype(v)>>) v = 3;
        },
        expected.records[0][0]);
    EXPECT_EQ(ReadBack(flag_, kPassword), expected);
    EXPECT_EQ(ReadViewMode(), 3);
  }
}

TEST_F(ViewModeStore, WritingTheSameModeTwiceKeepsIt) {
  MakeGood(flag_);
  MessageBoxRecorder recorder;
  WriteViewMode(2);
  WriteViewMode(2);
  EXPECT_TRUE(recorder.Seen().empty());
  EXPECT_EQ(ReadBack(flag_, kPassword), TableOf({std::int32_t{2}}));
}

// Failing and successful calls alternate on one file name, so a call that left its database open
// could disturb the next. One recorder spans them all: its three boxes come from the two failing
// writes, and the reads add none.
TEST_F(ViewModeStore, NoCallLeavesTheDatabaseOpen) {
  MessageBoxRecorder recorder;
  WriteViewMode(1);  // no file yet: two boxes
  MakeGood(flag_);
  WriteViewMode(2);
  EXPECT_EQ(ReadViewMode(), 2);
  WriteViewMode(3);
  EXPECT_EQ(ReadViewMode(), 3);
  EXPECT_EQ(ReadViewMode(), 3);
  SettingsTable empty = TableOf({std::int32_t{1}});
  empty.records.clear();
  MakeSettingsFile(flag_, empty, kPassword);
  WriteViewMode(1);  // no record: one box
  EXPECT_EQ(ReadViewMode(), 0);
  EXPECT_EQ(Texts(recorder.Seen()),
            (std::vector<std::string>{"错误码-3,指定文件未找到", "错误码-67,未设置当前数据库", "错误码-60,现行记录不存在"}));

  // Opened directly, by a name relative to the current folder, after the last calls; closed again
  // so that this test leaves nothing open either.
  EXPECT_TRUE(OpenSettingsDatabase("flag.edb", "flag", false, SettingsShareMode::kNone, kPassword));
  CloseSettingsDatabase();
}

// Runs the second instance on this test's folder; `password` goes to its standard input.
class Peer {
 public:
  Peer(const fs::path& folder, const QStringList& command) {
    process_.start(QUORVEL_VIEW_MODE_PEER, QStringList{QString::fromStdString(folder.string())} + command);
    EXPECT_TRUE(process_.waitForStarted());
    // The newline ends the line that the peer reads as its password; closing the channel then
    // gives it end of input.
    process_.write((kPassword + "\n").c_str());
    process_.closeWriteChannel();
  }
  bool Finished(int milliseconds) { return process_.waitForFinished(milliseconds); }
  int ExitCode() {
    // The result is ignored because waitForFinished returns false for a process that has already
    // ended, not only on a timeout. This lets Output and ExitCode be called one after the other.
    Finished(30000);
    return process_.exitCode();
  }
  std::string Output() {
    Finished(30000);
    return process_.readAllStandardOutput().toStdString();
  }

 private:
  QProcess process_;
};

TEST_F(ViewModeStore, TwoInstancesShareTheMode) {
  MakeGood(flag_);
  Peer writer(folder_.Path(), {"write", "2"});
  // Waits for the peer's end before reading here. Exit code 0 also means that the peer saw no
  // message box.
  ASSERT_EQ(writer.ExitCode(), 0);
  EXPECT_EQ(ReadViewMode(), 2);

  WriteViewMode(3);
  Peer reader(folder_.Path(), {"read"});
  EXPECT_EQ(reader.Output(), "3\n");
  EXPECT_EQ(reader.ExitCode(), 0);
}

TEST_F(ViewModeStore, AReaderDuringWritesSeesOldOrNew) {
  MakeGood(flag_);
  MessageBoxRecorder recorder;
  Peer reader(folder_.Path(), {"read-many", "3000"});
  // The stored modes run 1, 2, 3, 1 and so on. After 2000 writes the loop stops even if the peer
  // is still reading, and ExitCode waits for the rest.
  int writes = 0;
  while (!reader.Finished(0) && writes < 2000) WriteViewMode(1 + writes++ % 3);
  EXPECT_GT(writes, 1);
  EXPECT_TRUE(recorder.Seen().empty());
  // A box in the peer would give 1 and a runtime-error stop 255.
  EXPECT_EQ(reader.ExitCode(), 0) << "every read found a whole file";
  std::istringstream lines(reader.Output());
  int reads = 0;
  for (std::string line; std::getline(lines, line); ++reads) {
    ASSERT_TRUE(line == "1" || line == "2" || line == "3") << line;
  }
  // A reader that ended early would have printed fewer lines, each of them possibly valid.
  EXPECT_EQ(reads, 3000);
}

}  // namespace
}  // namespace quorvel::testing
