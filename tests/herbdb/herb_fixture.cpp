/*
 * Builds a small herb database in memory, writes it out as a Jet 4 file and reads it back through
 * the program's own connection and record set calls. Text is UTF-8 in the test code and GBK at the
 * program's calls, so it is converted on the way in and again on the way out. The shared suite
 * writes its file once in SetUpTestSuite, and Path and Open rely on that having run. The reading
 * helpers start from the record set they are given, and FieldOfAllRows moves its position.
 */
#include "herb_fixture.h"

#include <gtest/gtest.h>

#include <memory>

#include "herb_tables.h"
#include "temp_folder.h"

namespace quorvel::testing {

namespace {

using jet::Value;

const Value kNull = std::monostate{};

// T("") is an empty text, which the rows below keep apart from kNull.
Value T(const char* utf8) { return std::string(utf8); }

}  // namespace

// The caller appends its condition. The two 植物形态 columns are joined into one field, so a row has
// twelve fields, 0 to 11.
GbkString RecordSelectText() {
  return Gbk(
      "select 药物名称 as '【药物名称】：',类别 as '【类    别】：',英文名称 as '【英文名称】：',别名 as "
      "'【别    名】：',来源 as '【来    源】：',植物形态1&植物形态2 as '【植物形态】：',生长地 as "
      "'【生 长 地】：',采制 as '【采    制】：',化学成分 as '【化学成分】：',性味 as '【性    味】：',功能主治 as "
      "'【功能主治】：',附注 as '【附    注】：'  from drug_zb where ");
}

jet::Database HerbDatabase(const std::string& passwordUtf8) {
  jet::Table drugs = herbtables::DrugTable();
  // Five columns get the same text in every row, so a condition on one of them, such as 来源文字,
  // holds for all thirteen rows. Values go in by position and must keep the table's column order.
  auto drug = [&](std::int32_t id, Value name, Value category, Value english, Value alias, Value form1, Value form2,
                  Value functions, Value remarks) {
    drugs.rows.push_back({id, name, category, english, alias, T("来源文字"), form1, form2, T("生长地文字"),
                          T("采制文字"), T("化学成分文字"), T("性味文字"), functions, remarks});
  };
  drug(1, T("麻黄"), T("解表药"), T("Herba Ephedrae"), T("龙沙"), T("草本状小灌木，"), T("高20～40cm。"),
       T("发汗散寒，宣肺平喘。"), T("孕妇慎用。"));
  drug(2, T("桂枝"), T("解表药"), T("Ramulus Cinnamomi"), T("柳桂"), T("常绿乔木。"), kNull, T("发汗解肌。"), kNull);
  std::string ginseng = "大补元气。";  // long enough for a page of its own
  // Makes 5 + 100 * 5 = 505 characters, 1010 bytes in UCS-2.
  for (int i = 0; i < 100; ++i) ginseng += "复脉固脱，";
  drug(3, T("人参"), T("补虚药"), T("Radix Ginseng"), T("棒槌"), T("多年生草本。"), T(""), ginseng,
       T("不宜与藜芦同用。"));
  // Apostrophes in three fields: a condition naming this row has to write It''s草 in its SQL
  // literal.
  drug(4, T("It's草"), T("补虚药"), T("It's herb"), T("单引号"), kNull, T("只有第二段。"), T("测试。"), T("含'号"));
  drug(5, T("麻黄"), T("解表药"), T("Second Ephedra"), T("第二条"), T("第二条形态"), kNull, T("第二条功能。"), kNull);
  drug(6, T("Herb ABC"), T("补虚药"), T("Mixed Case"), kNull, kNull, kNull, T("大小写。"), kNull);
  drug(7, T("沖"), T("清热药"), kNull, kNull, kNull, kNull, kNull, kNull);
  drug(8, T("沘"), T("清热药"), kNull, kNull, kNull, kNull, kNull, kNull);
  drug(9, T("丄"), T("清热药"), kNull, kNull, kNull, kNull, kNull, kNull);
  drug(10, T("甘草 "), T("补虚药"), kNull, kNull, kNull, kNull, T("补脾益气。"), kNull);
  drug(11, kNull, T("补虚药"), kNull, kNull, kNull, kNull, kNull, kNull);
  drug(12, T("ＡＢ草"), T("清热药"), kNull, kNull, kNull, kNull, kNull, kNull);
  drug(13, T("乤"), T("清热药"), kNull, kNull, kNull, kNull, kNull, kNull);

  jet::Table categories = herbtables::CategoryTable();
  // No medicine is in 泻下药; the other three categories hold 3, 5 and 5 of the thirteen.
  categories.rows = {{1, T("解表药")}, {2, T("补虚药")}, {3, T("清热药")}, {4, T("泻下药")}};

  jet::Table topics = herbtables::HelpTopicTable();
  for (std::int32_t n = 1; n <= 12; ++n) topics.rows.push_back({n, "主题" + std::to_string(n)});

  jet::Table texts = herbtables::HelpTextTable();
  // Text 100 points to topic 0, which does not exist. Topic 1 ends up with two texts, 101 from
  // here and 200 from below.
  for (std::int32_t n = 0; n <= 12; ++n) {
    if (n == 11) continue;  // a topic without a text
    texts.rows.push_back({100 + n, "帮助" + std::to_string(n), n});
  }
  texts.rows.push_back({200, T("帮助1之二"), 1});

  jet::Database database;
  database.password = passwordUtf8;
  database.tables = {drugs, categories, topics, texts};
  return database;
}

GbkString WriteDatabase(const std::filesystem::path& file, const jet::Database& database) {
  jet::WriteJet4File(file.string(), database);
  return Gbk(file.string());
}

std::filesystem::path JetTestData() { return QUORVEL_JET_TESTDATA; }

GbkString JetTestFile(const std::string& name) { return Gbk((JetTestData() / name).string()); }

// The record set must be tied to the connection before it opens. A failed connection does not stop
// the later steps; both outcomes are left in o for the test to check.
void OpenOn(Opened& o, const GbkString& path, const GbkString& password, const GbkString& source, int kind) {
  o.connected = herbdb::ConnectAccessDatabase(o.connection, path, password);
  herbdb::UseConnection(o.recordSet, o.connection);
  o.opened = herbdb::OpenRecordSet(o.recordSet, source, kind);
}

namespace {
std::unique_ptr<TempFolder> sharedFolder;
GbkString sharedPath;
}  // namespace

void HerbFileTest::SetUpTestSuite() {
  sharedFolder = std::make_unique<TempFolder>();
  sharedPath = WriteDatabase(*sharedFolder / "drug.dat", HerbDatabase(kPassword));
}

// Only the folder object goes; sharedPath keeps its text until the next set-up.
void HerbFileTest::TearDownTestSuite() { sharedFolder.reset(); }

const GbkString& HerbFileTest::Path() { return sharedPath; }

// Asserts the connection alone, so a test can open a faulty statement and check o.opened itself.
// The assertion leaves this function, not the calling test.
void HerbFileTest::Open(Opened& o, const std::string& sourceUtf8, int kind) {
  OpenOn(o, sharedPath, Gbk(kPassword), Gbk(sourceUtf8), kind);
  ASSERT_TRUE(o.connected);
}

std::string FieldText(herbdb::RecordSet& recordSet, int field) {
  GbkString text;
  herbdb::ReadFieldText(recordSet, field, text);
  return GbkToUtf8(text);
}

// Leaves the record set past its last record, so call MoveFirst before reading from it again.
std::vector<std::string> FieldOfAllRows(herbdb::RecordSet& recordSet, int field) {
  std::vector<std::string> values;
  herbdb::MoveFirst(recordSet);
  while (!herbdb::IsPastLastRecord(recordSet)) {
    values.push_back(FieldText(recordSet, field));
    herbdb::MoveNext(recordSet);
  }
  return values;
}

std::vector<std::string> CurrentRow(herbdb::RecordSet& recordSet) {
  std::vector<std::string> row;
  for (int i = 0; i < herbdb::FieldCount(recordSet); ++i) row.push_back(FieldText(recordSet, i));
  return row;
}

}  // namespace quorvel::testing
