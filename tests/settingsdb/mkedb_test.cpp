/*
 * Tests how a JSON description becomes a settings database, at two levels. The parser is called
 * directly for its results and error texts, while the tool runs as a separate process and is
 * judged by its exit code and the file it writes. The last test ties the shipped files together:
 * flag.edb has to open with the password in the settings file, and its description has to parse to
 * the expected table.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <cmath>
#include <fstream>

#include "database_description.h"
#include "program_settings.h"
#include "settings_fixture.h"
#include "temp_folder.h"
#include "text/gbk.h"

namespace quorvel::testing {
namespace {

using namespace sdb;
namespace fs = std::filesystem;

TEST(DatabaseDescription, ReadsEveryTypeAndValueForm) {
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it is given as a string; small
  // int64 values such as -1 may be plain numbers. The bytes value "00fF" mixes the case of its hex
  // digits on purpose.
  const std::string json = R"({
    "password": "口令1",
    "fields": [{"name": "模式", "type": "byte"}, {"name": "a", "type": "int16"}, {"name": "b", "type": "int32"},
               {"name": "c", "type": "int64"}, {"name": "d", "type": "float"}, {"name": "e", "type": "double"},
               {"name": "f", "type": "boolean"}, {"name": "g", "type": "datetime"}, {"name": "h", "type": "text"},
               {"name": "i", "type": "bytes"}],
    "records": [[255, -32768, "-2147483648", "9007199254740993", 2.5, -2.9, true, "1900-01-01T12:00:00", "麻黄", "00fF"],
                [0, 0, 0, -1, 0, 0, false, 1.25, "", ""]]
  })";
  std::string error;
  const auto description = mkedb::ParseDatabaseDescription(json, error);
  ASSERT_TRUE(description) << error;
  EXPECT_EQ(description->password, Gbk("口令1"));
  SettingsTable expected;
  expected.fields = {{Gbk("模式"), SettingsFieldType::kByte}, {"a", SettingsFieldType::kInt16},
                     {"b", SettingsFieldType::kInt32},       {"c", SettingsFieldType::kInt64},
                     {"d", SettingsFieldType::kFloat},       {"e", SettingsFieldType::kDouble},
                     {"f", SettingsFieldType::kBoolean},     {"g", SettingsFieldType::kDateTime},
                     {"h", SettingsFieldType::kText},        {"i", SettingsFieldType::kByteSet}};
  // Date values count days: noon on 1900-01-01 is expected as 2.5, which puts day 0 at 1899-12-30,
  // and the plain number 1.25 is taken as it is. The lowest int32 is written as a subtraction
  // because 2147483648 does not fit in an int.
  expected.records = {
      {std::uint8_t{255}, std::int16_t{-32768}, std::int32_t{-2147483647 - 1}, std::int64_t{9007199254740993}, 2.5f,
       -2.9, true, SettingsDateTime{2.5}, Gbk("麻黄"), SettingsByteSet{0x00, 0xFF}},
      {std::uint8_t{0}, std::int16_t{0}, std::int32_t{0}, std::int64_t{-1}, 0.0f, 0.0, false, SettingsDateTime{1.25},
       GbkString(), SettingsByteSet{}}};
  EXPECT_EQ(description->table, expected);
}

TEST(DatabaseDescription, RefusesWhatCannotBeStored) {
  // Each pair is a description and a piece of text its error must contain. Records and fields are
  // counted from 1: in [[0], [256]] the 0 fits a byte and the 256 does not, so the error names
  // record 2, field 1. The int64 refused here is the one accepted above as a string.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"fields": [)", "not JSON"},
      {R"([])", "JSON object"},
      {R"({"fields": []})", "at least one field"},
      {R"({"fields": [{"name": "a", "type": "int8"}]})", "field 1: unknown"},
      {R"({"fields": [{"type": "int32"}]})", "field 1: \"name\""},
      {R"({"fields": [{"name": "a", "type": "int32"}], "record": []})", "unknown key \"record\""},
      {R"({"fields": [{"name": "a", "type": "int32"}], "records": [[1, 2]]})", "record 1: must be"},
      {R"({"fields": [{"name": "a", "type": "int32"}], "records": [1]})", "record 1: must be"},
      {R"({"fields": [{"name": "a", "type": "byte"}], "records": [[0], [256]]})", "record 2, field 1"},
      {R"({"fields": [{"name": "a", "type": "int16"}], "records": [[-32769]]})", "record 1, field 1"},
      {R"({"fields": [{"name": "a", "type": "int32"}], "records": [[1.5]]})", "record 1, field 1"},
      {R"({"fields": [{"name": "a", "type": "int64"}], "records": [[9007199254740993]]})", "record 1, field 1"},
      {R"({"fields": [{"name": "a", "type": "boolean"}], "records": [[1]]})", "record 1, field 1"},
      {R"({"fields": [{"name": "a", "type": "bytes"}], "records": [["abc"]]})", "record 1, field 1"},
      {R"({"fields": [{"name": "a", "type": "bytes"}], "records": [["zz"]]})", "record 1, field 1"},
      {R"({"fields": [{"name": "a", "type": "datetime"}], "records": [["yesterday"]]})", "record 1, field 1"},
      {R"({"fields": [{"name": "a", "type": "text"}], "records": [[1]]})", "record 1, field 1"},
      {R"({"password": 1234, "fields": [{"name": "a", "type": "int32"}]})", "\"password\""},
  };
  for (const auto& [json, message] : cases) {
    std::string error;
    EXPECT_FALSE(mkedb::ParseDatabaseDescription(json, error)) << json;
    // Looks for a part of the message only, so the rest of its wording may change.
    EXPECT_NE(error.find(message), std::string::npos) << json << " gave: " << error;
  }
}

// The stream is a temporary and closes within the statement, so the text is on disk before a tool
// is started to read it.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// Runs the tool to its end and gives its exit code, or -1 if it crashed, a value that no case here
// expects.
int RunTool(const QStringList& arguments) {
  QProcess tool;
  tool.start(QUORVEL_MKEDB, arguments);
  tool.waitForFinished(30000);
  return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

TEST(MkedbTool, TakesThePasswordFromOnePlace) {
  TempFolder folder;
  const QString ini = QString::fromStdString((folder / "quorvel.ini").string());
  const QString out = QString::fromStdString((folder / "out.edb").string());
  WriteText(folder / "quorvel.ini", "[settings_database]\npassword=from-ini-7\n");
  WriteText(folder / "plain.json", R"({"fields": [{"name": "m", "type": "int16"}], "records": [[3]]})");
  WriteText(folder / "own.json", R"({"password": "own-pw", "fields": [{"name": "m", "type": "int16"}]})");
  const auto path = [&](const char* name) { return QString::fromStdString((folder / name).string()); };

  // The description names no password, so reading the file back with the one from the ini file
  // shows where it came from.
  EXPECT_EQ(RunTool({"--settings", ini, path("plain.json"), out}), 0);
  EXPECT_EQ(ReadBack(folder / "out.edb", "from-ini-7"),
            (SettingsTable{{{"m", SettingsFieldType::kInt16}}, {{std::int16_t{3}}}}));

  // Writes to the out.edb made just above, so this also shows that an existing file is replaced.
  // The description has no "records" key, which gives a table without records.
  EXPECT_EQ(RunTool({path("own.json"), out}), 0);
  EXPECT_EQ(ReadBack(folder / "out.edb", "own-pw"), (SettingsTable{{{"m", SettingsFieldType::kInt16}}, {}}));

  // Code 1 goes with input or output that cannot be used, code 2 with a wrong command line: a
  // missing output path, or --password, which the tool does not take.
  const std::pair<QStringList, int> failures[] = {
      {{path("plain.json"), path("x.edb")}, 1},                        // no password anywhere
      {{"--settings", ini, path("own.json"), path("x.edb")}, 1},       // two passwords
      {{"--settings", path("none.ini"), path("plain.json"), path("x.edb")}, 1},
      {{path("missing.json"), path("x.edb")}, 1},
      {{path("own.json"), path("no/such/folder/x.edb")}, 1},
      {{path("own.json")}, 2},
      {{"--password", "p", path("own.json"), path("x.edb")}, 2},
  };
  for (const auto& [arguments, code] : failures) {
    EXPECT_EQ(RunTool(arguments), code) << arguments.join(' ').toStdString();
  }
  // Checked once after the loop, so it covers each failing case that named this file.
  EXPECT_FALSE(fs::exists(folder / "x.edb"));
}

TEST(ShippedFlagDatabase, OpensWithTheSettingsFilePasswordAndHoldsAnInt32Mode) {
  const ProgramSettings settings = ReadProgramSettings(QUORVEL_SETTINGS_SOURCE);
  // Stops here on an empty password, since the shipped file could not be judged with it.
  ASSERT_FALSE(settings.settingsDatabasePassword.empty());
  const SettingsTable table = ReadBack(fs::path(QUORVEL_PROGRAM_DIR) / "flag.edb", settings.settingsDatabasePassword);
  ASSERT_EQ(table.fields.size(), 1u);
  // For the shipped file only the type and the counts are checked, not the field's name or value;
  // those are compared in the description below.
  EXPECT_EQ(table.fields[0].type, SettingsFieldType::kInt32);
  ASSERT_EQ(table.records.size(), 1u);

  std::ifstream in(QUORVEL_FLAG_DESCRIPTION);
  std::string error;
  // The braces build a string from the whole stream, white space included.
  const auto description =
      mkedb::ParseDatabaseDescription({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, error);
  ASSERT_TRUE(description) << error;
  EXPECT_EQ(description->table, (SettingsTable{{{"view_mode", SettingsFieldType::kInt32}}, {{std::int32_t{1}}}}))
      << "made holding mode 1";
  // Unset, not merely empty. A password here as well would make the tool refuse the description
  // when it is run with --settings, as in the two-passwords case above.
  EXPECT_FALSE(description->password) << "the password comes from the settings file only";
}

}  // namespace
}  // namespace quorvel::testing
