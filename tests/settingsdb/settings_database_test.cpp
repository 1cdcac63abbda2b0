/*
 * Tests the settings database through its calls, its file format and its error codes. Opening a
 * file makes it the current database, the record and field calls act on that one, and
 * GetSettingsErrorCode tells how a call went. This state lives outside the test objects, so the
 * fixture closes the current database after each test. Many tests look twice: through the open
 * database, and at the file itself with ReadBack or FileBytes, which do not go through it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QMessageBox>
#include <cmath>
#include <functional>
#include <thread>

#include "message_box_recorder.h"
#include "settings_fixture.h"
#include "settingsdb/settings_database.h"
#include "temp_folder.h"
#include "text/gbk.h"

namespace quorvel::testing {
namespace {

using namespace sdb;
namespace fs = std::filesystem;

const std::string kPassword = "pw-for-tests";

// Opens with the defaults most tests want: writable, the right password and the alias "t". Tests
// that hold two databases open pass their own aliases.
bool Open(const fs::path& path, bool readOnly = false, const std::string& password = kPassword,
          const std::string& alias = "t") {
  return OpenSettingsDatabase(path.string(), alias, readOnly, SettingsShareMode::kNone, password);
}

class SettingsDatabase : public ::testing::Test {
 protected:
  // Without this the next test would start with a database already current. It runs before the
  // members are destroyed, so the folder still exists, and also after tests that have closed
  // theirs already.
  void TearDown() override { CloseSettingsDatabase(); }
  // Must stay above file_: members are initialised in the order of declaration, and file_ is built
  // from this one.
  TempFolder folder_;
  fs::path file_ = folder_ / "s.edb";
};

TEST(SettingsErrorText, TableAndUnknownCodes) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {-3, "指定文件未找到"},
      {-6, "指定文件不能被访问"},
      {-22, "指定文件不是数据库文件"},
      {-38, "指定数据库已经被打开"},
      {-60, "现行记录不存在"},
      {-67, "未设置当前数据库"},
      {-72, "所提供数据的类型与字段类型不匹配"},
      {-78, "未提供数据库访问密码或提供了错误的密码"},
      {-1000, "未知错误"},
      {7, "未知错误"},
  };
  // Codes outside the table share one text, whether negative or positive.
  for (const auto& [code, text] : cases) EXPECT_EQ(GbkToUtf8(SettingsErrorText(code)), text) << code;
  // The getter without an argument gives the text for the code set last.
  SetSettingsErrorCode(-60);
  EXPECT_EQ(GbkToUtf8(GetSettingsErrorText()), "现行记录不存在");
}

TEST_F(SettingsDatabase, EveryTypeSurvivesTheFile) {
  SettingsTable table;
  table.fields = {{Gbk("模式"), SettingsFieldType::kByte},  {"i16", SettingsFieldType::kInt16},
                  {"i32", SettingsFieldType::kInt32},       {"i64", SettingsFieldType::kInt64},
                  {"f", SettingsFieldType::kFloat},         {"d", SettingsFieldType::kDouble},
                  {"b", SettingsFieldType::kBoolean},       {"t", SettingsFieldType::kDateTime},
                  {"s", SettingsFieldType::kText},          {"bytes", SettingsFieldType::kByteSet}};
  // Values that a careless format would spoil: the ends of the small integer types, 2^40, which
  // needs more than 32 bits, text with a line break, and bytes that begin and end with zero.
  table.records.push_back({std::uint8_t{255}, std::int16_t{-32768}, std::int32_t{-7}, std::int64_t{1} << 40, 2.5f,
                           -1e300, true, SettingsDateTime{45292.5}, Gbk("麻黄\r\n"),
                           SettingsByteSet{0, 0xFF, 0x00}});
  table.records.push_back({std::uint8_t{0}, std::int16_t{0}, std::int32_t{0}, std::int64_t{0}, 0.0f, 0.0, false,
                           SettingsDateTime{}, GbkString(), SettingsByteSet{}});
  MakeSettingsFile(file_, table, kPassword);

  EXPECT_EQ(ReadBack(file_, kPassword), table);
  ASSERT_TRUE(Open(file_));
  EXPECT_EQ(GetSettingsErrorCode(), kSettingsOk);
  // No move to the first record comes before this, so opening alone must make it current. Fields
  // count from 1 and the vector from 0, hence the field - 1.
  for (int field = 1; field <= 10; ++field) EXPECT_EQ(ReadSettingsField(field), table.records[0][field - 1]);
}

TEST_F(SettingsDatabase, OpenFailuresGiveTheirCodes) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    bool readOnly;
    std::string password;
    std::int32_t code;
  };
  const auto good = [](const fs::path& p) { MakeSettingsFile(p, TableOf({std::int32_t{1}}), kPassword); };
  // Gives a maker that writes a good file first and then sets its mode, as a file without write
  // permission could not be filled afterwards. The inner function captures by copy because it is
  // called after this one has returned.
  const auto withMode = [good](mode_t mode) {
    return [good, mode](const fs::path& p) {
      good(p);
      fs::permissions(p, static_cast<fs::perms>(mode));
    };
  };
  // The password "pw-for-test" lacks only the last letter of the right one. Something that exists
  // but is no database, be it empty, text or a folder, gives one code, and only a missing path
  // counts as not found.
  const Case cases[] = {
      {"no file", [](const fs::path&) {}, false, kPassword, kFileNotFound},
      {"wrong password", good, false, "pw-for-test", kWrongPassword},
      {"empty password", good, false, "", kWrongPassword},
      {"read-only file", withMode(0444), false, kPassword, kFileNotAccessible},
      {"no access right", withMode(0000), false, kPassword, kFileNotAccessible},
      {"read-only file opened for reading", withMode(0444), true, kPassword, kSettingsOk},
      {"read-only file, wrong password", withMode(0444), true, "x", kWrongPassword},
      {"empty file", [](const fs::path& p) { WriteBytes(p, {}); }, false, kPassword, kNotADatabaseFile},
      {"text file", [](const fs::path& p) { WriteBytes(p, {'[', 'a', ']', '\n'}); }, false, kPassword,
       kNotADatabaseFile},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, false, kPassword, kNotADatabaseFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, because they share one file name and some leave a file that
    // cannot be written.
    TempFolder folder;
    const fs::path path = folder / "flag.edb";
    c.make(path);
    const bool opened = Open(path, c.readOnly, c.password);
    EXPECT_EQ(opened, c.code == kSettingsOk);
    EXPECT_EQ(GetSettingsErrorCode(), c.code);
    // One case does open its file, and it must not stay current for the next.
    CloseSettingsDatabase();
  }
  // A missing parent folder gives the same code as a missing file.
  EXPECT_FALSE(Open(folder_ / "no" / "such" / "s.edb"));
  EXPECT_EQ(GetSettingsErrorCode(), kFileNotFound);
}

TEST_F(SettingsDatabase, FailedOpenKeepsTheCurrentDatabase) {
  MakeSettingsFile(file_, TableOf({std::int32_t{5}}), kPassword);
  ASSERT_TRUE(Open(file_));
  EXPECT_FALSE(Open(folder_ / "missing.edb"));
  // The move succeeds only if a database is current, and the 5 below shows that it is the earlier
  // one.
  GoToFirstSettingsRecord();
  EXPECT_EQ(GetSettingsErrorCode(), kSettingsOk);
  EXPECT_EQ(ReadSettingsField(1), SettingsValue(std::int32_t{5}));
}

TEST_F(SettingsDatabase, TheLastOpenedIsCurrentAndClosingLeavesNone) {
  const fs::path other = folder_ / "other.edb";
  MakeSettingsFile(file_, TableOf({std::int32_t{1}}), kPassword);
  MakeSettingsFile(other, TableOf({std::int32_t{2}}), kPassword);
  ASSERT_TRUE(Open(file_, false, kPassword, "first"));
  ASSERT_TRUE(Open(other, false, kPassword, "second"));
  EXPECT_EQ(ReadSettingsField(1), SettingsValue(std::int32_t{2}));
  // Closes only the current database, "second". The first stays open but does not become current
  // again, so the calls below find none.
  CloseSettingsDatabase();
  GoToFirstSettingsRecord();
  EXPECT_EQ(GetSettingsErrorCode(), kNoCurrentDatabase);
  EXPECT_FALSE(OverwriteSettingsRecord(3));
  EXPECT_EQ(GetSettingsErrorCode(), kNoCurrentDatabase);
  EXPECT_FALSE(Open(file_)) << "the first is still open";
  EXPECT_EQ(GetSettingsErrorCode(), kDatabaseAlreadyOpen);

  // With no current database, the alias is the way to reach one that is still open.
  CloseSettingsDatabase(GbkString("first"));
  EXPECT_TRUE(Open(file_)) << "closed by its alias";
}

TEST_F(SettingsDatabase, AFileOpenUnderAnyNameIsRefused) {
  MakeSettingsFile(file_, TableOf({std::int32_t{1}}), kPassword);
  fs::create_symlink(file_, folder_ / "link.edb");
  ASSERT_TRUE(Open(file_));
  // The names below are relative, so the working directory has to be the folder that holds the
  // files. It is set back when the test body ends, before the folder goes.
  InFolder here(folder_.Path());
  // The check goes by the file and not by the spelling of its name: a leading "./", a backslash as
  // separator and a symbolic link all lead to the one already open.
  for (const char* name : {"s.edb", "./s.edb", ".\\s.edb", "link.edb"}) {
    EXPECT_FALSE(OpenSettingsDatabase(name, "again", false, SettingsShareMode::kNone, kPassword)) << name;
    EXPECT_EQ(GetSettingsErrorCode(), kDatabaseAlreadyOpen) << name;
  }
  CloseSettingsDatabase();
  EXPECT_TRUE(OpenSettingsDatabase("s.edb", "again", false, SettingsShareMode::kNone, kPassword));
}

TEST_F(SettingsDatabase, WithoutRecordsReadsGiveZeroAndWritesFail) {
  SettingsTable table = TableOf({std::int32_t{1}, Gbk("文本")});
  // Clearing the records keeps the fields, so the table still has types for the reads to go by.
  table.records.clear();
  MakeSettingsFile(file_, table, kPassword);
  ASSERT_TRUE(Open(file_));
  // Moving to the first of no records is no error; the reads and writes after it report the
  // missing record.
  GoToFirstSettingsRecord();
  EXPECT_EQ(GetSettingsErrorCode(), kSettingsOk);
  // The value given is the zero of the field's own type: 0 for an int32, an empty string for text.
  EXPECT_EQ(ReadSettingsField(1), SettingsValue(std::int32_t{0}));
  EXPECT_EQ(GetSettingsErrorCode(), kNoCurrentRecord);
  EXPECT_EQ(ReadSettingsField(2), SettingsValue(GbkString()));
  EXPECT_FALSE(OverwriteSettingsRecord(1));
  EXPECT_EQ(GetSettingsErrorCode(), kNoCurrentRecord);
  EXPECT_EQ(ReadBack(file_, kPassword), table);
}

TEST_F(SettingsDatabase, OverwriteConvertsToTheFieldsType) {
  struct Case {
    SettingsValue before;
    std::int32_t written;
    std::int32_t code;
    SettingsValue after;  // what field 1 holds afterwards
  };
  // Tries both sides of the limits: 255 fits a byte, while 256 and -1 do not, and 32768 is one too
  // many for an int16. Float fields take the integer as it is, so 2.9 becomes 3.0. Boolean, date,
  // text and byte fields refuse it even where a 1 might seem to fit.
  const Case cases[] = {
      {std::uint8_t{9}, 3, kSettingsOk, std::uint8_t{3}},
      {std::uint8_t{9}, 255, kSettingsOk, std::uint8_t{255}},
      {std::uint8_t{9}, 256, kValueOutOfRange, std::uint8_t{9}},
      {std::uint8_t{9}, -1, kValueOutOfRange, std::uint8_t{9}},
      {std::int16_t{9}, -32768, kSettingsOk, std::int16_t{-32768}},
      {std::int16_t{9}, 32768, kValueOutOfRange, std::int16_t{9}},
      {std::int32_t{9}, -2147483647 - 1, kSettingsOk, std::int32_t{-2147483647 - 1}},
      {std::int64_t{1} << 40, -3, kSettingsOk, std::int64_t{-3}},
      {2.5f, 3, kSettingsOk, 3.0f},
      {2.9, 3, kSettingsOk, 3.0},
      {true, 1, kTypeMismatch, true},
      {SettingsDateTime{1.5}, 1, kTypeMismatch, SettingsDateTime{1.5}},
      {Gbk("1"), 1, kTypeMismatch, Gbk("1")},
      {SettingsByteSet{1}, 1, kTypeMismatch, SettingsByteSet{1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(TypeOf(c.before)) << ", " << c.written);
    // The other two fields and the second record are there to show that a write touches nothing
    // but field 1 of the current record.
    const SettingsTable table = TableOf({c.before, Gbk("其他"), 7.25}, 1);
    MakeSettingsFile(file_, table, kPassword);
    const auto bytesBefore = FileBytes(file_);
    ASSERT_TRUE(Open(file_));
    GoToFirstSettingsRecord();
    EXPECT_EQ(OverwriteSettingsRecord(c.written), c.code == kSettingsOk);
    EXPECT_EQ(GetSettingsErrorCode(), c.code);
    EXPECT_EQ(ReadSettingsField(1), c.after) << "as the open database sees it";
    CloseSettingsDatabase();

    SettingsTable expected = table;
    expected.records[0][0] = c.after;
    EXPECT_EQ(ReadBack(file_, kPassword), expected);
    if (c.code != kSettingsOk) {
      // Raw bytes tell more than decoded values here: each encoding differs, so even rewriting the
      // same table would show.
      EXPECT_EQ(FileBytes(file_), bytesBefore) << "a refused write leaves the file alone";
    }
  }
}

TEST_F(SettingsDatabase, AReadOnlyOpenRefusesToWrite) {
  MakeSettingsFile(file_, TableOf({std::int32_t{1}}), kPassword);
  const auto before = FileBytes(file_);
  ASSERT_TRUE(Open(file_, true));
  EXPECT_FALSE(OverwriteSettingsRecord(2));
  EXPECT_EQ(GetSettingsErrorCode(), kDatabaseReadOnly);
  // The whole file is compared, so a rewrite with the old value would be noticed too.
  EXPECT_EQ(FileBytes(file_), before);
}

TEST_F(SettingsDatabase, WritingReplacesTheFileWholeAndKeepsItsMode) {
  const fs::path real = folder_ / "real.edb";
  MakeSettingsFile(real, TableOf({std::int32_t{1}}), kPassword);
  // A new file under the usual umask of 022 would get 0644, so finding 0640 afterwards shows that
  // the mode was carried over.
  fs::permissions(real, static_cast<fs::perms>(0640));
  // The database is opened through the link. A write that put its new file at this path would turn
  // the link into a plain file and leave the real one old.
  fs::create_symlink(real, file_);
  ASSERT_TRUE(Open(file_));
  ASSERT_TRUE(OverwriteSettingsRecord(2));
  CloseSettingsDatabase();

  EXPECT_TRUE(fs::is_symlink(file_)) << "the link still points at the file";
  EXPECT_EQ(ReadBack(real, kPassword), TableOf({std::int32_t{2}}));
  EXPECT_EQ(static_cast<int>(fs::status(real).permissions()), 0640);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_.Path())) names.push_back(entry.path().filename());
  // A directory is listed in no fixed order, so the names are sorted before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"real.edb", "s.edb"})) << "no temporary file is left behind";
}

TEST_F(SettingsDatabase, AFileCutShortAtAnyLengthIsNotADatabase) {
  MakeSettingsFile(file_, TableOf({std::int32_t{1}, Gbk("文本"), SettingsByteSet{1, 2}}, 2), kPassword);
  const auto whole = FileBytes(file_);
  // Runs from the empty file to one byte short of the whole. The password is right throughout, and
  // the code must speak of the file, not of the password.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    WriteBytes(file_, {whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)});
    EXPECT_FALSE(Open(file_)) << length;
    EXPECT_EQ(GetSettingsErrorCode(), kNotADatabaseFile) << length;
  }
  // A single byte too many is refused as well, so the length has to match exactly.
  auto longer = whole;
  longer.push_back(0);
  WriteBytes(file_, longer);
  EXPECT_FALSE(Open(file_));
  EXPECT_EQ(GetSettingsErrorCode(), kNotADatabaseFile);
}

TEST(SettingsFileFormat, AnyFlippedByteIsDamage) {
  const auto file = EncodeSettingsFile(TableOf({std::int32_t{1}, Gbk("文本")}, 1), kPassword);
  ASSERT_TRUE(file);
  for (std::size_t at = 0; at < file->size(); ++at) {
    // Flips the lowest bit, the highest bit and then all eight, so a byte of 0x00 becomes 0x01,
    // 0x80 and 0xFF in turn.
    for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
      // A fresh copy each time, so exactly one byte differs from the good file.
      auto damaged = *file;
      damaged[at] ^= mask;
      SettingsTable table;
      // The password is right, so damage at any position has to be told apart from a wrong
      // password.
      EXPECT_EQ(DecodeSettingsFile(damaged, kPassword, table), kNotADatabaseFile) << at << " ^ " << int{mask};
    }
  }
}

TEST(SettingsFileFormat, ThePasswordIsNotInTheFileAndEachWriteDiffers) {
  const std::string password = "unmistakable-password-text";
  const SettingsTable table = TableOf({Gbk("unmistakable-field-value")});
  const auto first = EncodeSettingsFile(table, password);
  const auto second = EncodeSettingsFile(table, password);
  ASSERT_TRUE(first && second);
  const std::string bytes(first->begin(), first->end());
  // The word is part of both the password and the field's value, so one search covers the two.
  EXPECT_EQ(bytes.find("unmistakable"), std::string::npos);
  EXPECT_NE(*first, *second) << "fresh salt and nonce";
}

TEST(SettingsErrorCode, BelongsToTheCallingThread) {
  // Sets a known code on this thread. If the code were shared, the failing call in the other
  // thread would replace it and the last check would see kNoCurrentDatabase.
  SetSettingsErrorCode(kSettingsOk);
  std::thread([] {
    GoToFirstSettingsRecord();
    EXPECT_EQ(GetSettingsErrorCode(), kNoCurrentDatabase);
  }).join();
  EXPECT_EQ(GetSettingsErrorCode(), kSettingsOk);
}

// In a child process: the stop's box as the user sees it, then the exit code.
void ExpectStop(const std::function<void()>& action, const std::string& message) {
  // The child runs the test again from its start, so whatever the test prepared before this call
  // is prepared in the child too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string expected = "运行时出错!\r\n\r\n错误信息：" + message + "\r\n";
  EXPECT_EXIT(
      {
        MessageBoxRecorder recorder([&](const SeenMessageBox& box) {
          // Title, text and icon must all match before the marker is printed; the parent needs
          // both the marker and the exit code.
          if (box.title == "错误" && box.text == expected && box.icon == QMessageBox::Critical) {
            fprintf(stderr, "stop-box-seen\n");
          }
        });
        action();
      },
      ::testing::ExitedWithCode(255), "stop-box-seen");
}

// A read without a database ends the program, unlike moving to a record or overwriting one, which
// only set an error code.
TEST_F(SettingsDatabase, ReadingWithoutADatabaseOrFieldStops) {
  ExpectStop([] { ReadSettingsField(1); }, "未指定当前数据库或者指定数据库未打开");
  MakeSettingsFile(file_, TableOf({std::int32_t{1}}), kPassword);
  const fs::path file = file_;
  // The table has the one field 1, so these are the numbers just below and just above it.
  for (int field : {0, 2}) {
    ExpectStop(
        [&] {
          // Opened inside the action, so only the child that is about to exit holds the database.
          Open(file);
          ReadSettingsField(field);
        },
        "指定字段不存在");
  }
}

}  // namespace
}  // namespace quorvel::testing
