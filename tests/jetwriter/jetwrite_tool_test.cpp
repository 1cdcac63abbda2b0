// quorvel-jetwrite: a JSON description in, a Jet file out, read back by mdb-reader.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <filesystem>
#include <fstream>
#include <string>

#include "readers.h"
#include "temp_folder.h"

namespace quorvel::jet {
namespace {

using testing::ReadWithMdbReader;
using testing::RunCommand;

// The stream is a temporary that is closed at the end of the statement, so the text is in the file
// before the tool is started.
void WriteText(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

// In a raw string the \n stays two characters, and the JSON parser turns it into a line break. The
// rows cover what a description may leave out: the second gives its keys out of order and omits
// two, the third is empty, and the table "empty" has neither rows nor a text size. Dates come with
// and without a time.
const char kDescription[] = R"({
  "password": "json-password",
  "tables": [
    {"name": "药物", "columns": [
        {"name": "编号", "type": "long"}, {"name": "名称", "type": "text", "size": 20},
        {"name": "说明", "type": "memo"}, {"name": "用量", "type": "double"},
        {"name": "有毒", "type": "boolean"}, {"name": "日期", "type": "datetime"}],
     "rows": [
        {"编号": 1, "名称": "麻黄", "说明": "发汗散寒\n宣肺平喘", "用量": 6.5, "有毒": false, "日期": "2024-02-29 13:14:15"},
        {"名称": null, "编号": 2, "有毒": true, "日期": "1900-01-01"},
        {}]},
    {"name": "empty", "columns": [{"name": "a", "type": "text"}]}
  ]})";

TEST(JetWriteTool, WritesTheDescribedTablesWithThePasswordFromTheSettingsFile) {
  quorvel::testing::TempFolder folder;
  WriteText(folder / "d.json", kDescription);
  // This password differs from the one in the description, so reading it back shows which of the
  // two was used.
  WriteText(folder / "quorvel.ini", "[herb_database]\npassword=本草密码2024\n");
  const std::string out = (folder / "out.mdb").string();
  const auto run = RunCommand({QUORVEL_JETWRITE, "--settings", (folder / "quorvel.ini").string(), "--created",
                               "2001-02-03 04:05:06", (folder / "d.json").string(), out});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const QJsonObject read = ReadWithMdbReader(out);
  EXPECT_EQ(read.value("password").toString().toStdString(), "本草密码2024");
  EXPECT_EQ(read.value("creationDate").toDouble(), 981173106000.0);  // 2001-02-03T04:05:06Z
  const QJsonArray tables = read.value("tables").toArray();
  ASSERT_EQ(tables.size(), 2);
  const QJsonObject table = tables[0].toObject();
  EXPECT_EQ(table.value("name").toString().toStdString(), "药物");
  const QJsonArray rows = table.value("rows").toArray();
  ASSERT_EQ(rows.size(), 3);
  // The times are read as UTC: 1709212455000 is 2024-02-29 13:14:15. Comparing whole arrays also
  // checks that the values follow the order of the columns, not that of the JSON keys.
  EXPECT_EQ(rows[0], QJsonValue(QJsonArray{1, "麻黄", "发汗散寒\n宣肺平喘", 6.5, false,
                                           QJsonObject{{"date", 1709212455000.0}}}));
  // The omitted "说明" and "用量" must come back just like the explicit null, and the date without a
  // time as midnight.
  EXPECT_EQ(rows[1], QJsonValue(QJsonArray{2, QJsonValue::Null, QJsonValue::Null, QJsonValue::Null, true,
                                           QJsonObject{{"date", -2208988800000.0}}}));
  // An empty object still makes a row. Its Boolean reads as false, the other columns as NULL.
  EXPECT_EQ(rows[2], QJsonValue(QJsonArray{QJsonValue::Null, QJsonValue::Null, QJsonValue::Null, QJsonValue::Null,
                                           false, QJsonValue::Null}));
  EXPECT_EQ(tables[1].toObject().value("rows").toArray().size(), 0);

  // Without --settings the description's own password is kept.
  ASSERT_EQ(RunCommand({QUORVEL_JETWRITE, (folder / "d.json").string(), out}).exitCode, 0);
  EXPECT_EQ(ReadWithMdbReader(out).value("password").toString().toStdString(), "json-password");
}

TEST(JetWriteTool, SaysWhereADescriptionIsWrongAndWritesNothing) {
  // Each message names the place as well as the fault. Rows count from 1: in the second case the
  // empty first row is valid and the error belongs to row 2. 2023 has no 29 February, whereas the
  // same day of 2024 is accepted in the test above.
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"tables": [{"name": "T", "columns": [{"name": "a", "type": "long"}], "rows": [{"b": 1}]}]})",
       "table \"T\", row 1: no column named \"b\""},
      {R"({"tables": [{"name": "T", "columns": [{"name": "a", "type": "long"}], "rows": [{}, {"a": 1.5}]}]})",
       "row 2, column \"a\": a long column needs a whole number"},
      {R"({"tables": [{"name": "T", "columns": [{"name": "a", "type": "datetime"}], "rows": [{"a": "2023-02-29"}]}]})",
       "\"2023-02-29\" is not a date"},
      {R"({"tables": [{"name": "T", "columns": [{"name": "a", "type": "integer"}]}]})", "unknown type \"integer\""},
      {R"({"tables": [{"name": "T", "columns": [{"name": "a", "type": "text", "size": 300}]}]})", "1 to 255"},
      {R"({"tables": [)", "JSON at byte"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so that an out.mdb found afterwards can only come from this run.
    quorvel::testing::TempFolder folder;
    WriteText(folder / "d.json", c.json);
    const auto run = RunCommand({QUORVEL_JETWRITE, (folder / "d.json").string(), (folder / "out.mdb").string()});
    // Exactly 1 is required, because RunCommand gives -1 for a tool that was ended by a signal,
    // and a crash must not count as a refusal.
    EXPECT_EQ(run.exitCode, 1) << c.json;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "out.mdb")) << c.json;
  }
  quorvel::testing::TempFolder folder;
  WriteText(folder / "d.json", kDescription);
  // The description has a password of its own, yet a settings file that was asked for and does not
  // exist must stop the tool instead of letting it fall back on that password.
  const auto run = RunCommand({QUORVEL_JETWRITE, "--settings", (folder / "none.ini").string(),
                               (folder / "d.json").string(), (folder / "out.mdb").string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("no settings file"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace quorvel::jet
