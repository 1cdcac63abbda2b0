// Files from the Jet writer, read back by readers we did not write: mdbtools and mdb-reader.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <cstdint>
#include <limits>
#include <string>

#include "jet_writer.h"
#include "readers.h"
#include "temp_folder.h"

namespace quorvel::jet {
namespace {

using testing::ExpectMdbExportTable;
using testing::ExpectMdbReaderTable;
using testing::MdbTool;
using testing::ReadWithMdbReader;
using testing::RunCommand;

// The count is in copies, not bytes. Repeat("甘", 32) holds 32 characters, which are 96 bytes of
// UTF-8 here but 64 bytes as UTF-16, the measure that the memo limits below go by.
std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Texts whose characters are all different, so a misplaced piece of a long value shows.
std::string Numbered(std::size_t pieces) {
  // Each piece is three fixed characters around its own number. Numbered(700) therefore has 2100
  // fixed characters and 1990 digits, 4090 characters in all, or 8180 bytes as UTF-16.
  std::string out;
  for (std::size_t i = 0; i < pieces; ++i) out += "第" + std::to_string(i) + "段药";
  return out;
}

// The parameter types settle which alternative the Value holds, std::string here and std::int32_t
// in Long. The comparisons in readers.cpp choose the expected result by that alternative, so a
// number stored as another type would be checked differently.
Value Text(const std::string& s) { return s; }
Value Long(std::int32_t v) { return v; }
// NULL is the monostate alternative and differs from Text(""). The mdb-reader comparison keeps the
// two apart, while the mdb-export one cannot.
const Value kNull = std::monostate{};

// One mdb-reader run covers the whole file, whereas mdb-export runs once per table. Tables are
// matched by position, so the file must list them in the order of database.tables. A failed read
// yields an empty object and so zero tables; the size assertion then returns before tables[t] is
// indexed. It leaves this helper only, and the calling test carries on.
void ExpectBothReadersSee(const std::string& path, const Database& database) {
  const QJsonObject read = ReadWithMdbReader(path);
  const QJsonArray tables = read.value("tables").toArray();
  ASSERT_EQ(tables.size(), static_cast<qsizetype>(database.tables.size()));
  for (std::size_t t = 0; t < database.tables.size(); ++t) {
    ExpectMdbReaderTable(tables[static_cast<qsizetype>(t)].toObject(), database.tables[t]);
    ExpectMdbExportTable(path, database.tables[t]);
  }
}

TEST(JetWriterReadBack, EveryColumnTypeWithNullsEmptyTextsAndChineseNames) {
  Table table;
  table.name = "药物总表";
  table.columns = {{"编号", ColumnType::Long},        {"药物名称", ColumnType::Text, 50}, {"英文名称", ColumnType::Text, 255},
                   {"功能主治", ColumnType::Memo},    {"用量", ColumnType::Double},      {"有毒", ColumnType::Boolean},
                   {"收录日期", ColumnType::DateTime}};
  // The rows sit on the edges of each type: the smallest and largest 32-bit numbers, 50 and 255
  // characters that exactly fill their columns, and day 0 of the date scale. The all-NULL row
  // includes the Boolean, which both comparisons expect back as false. The text with quotes, a
  // comma and a line break also exercises the CSV parsing in ExportWithMdbTools.
  table.rows = {
      {Long(1), Text("麻黄"), Text("Ephedra Herb; Herba Ephedrae"), Text("发汗散寒，宣肺平喘，利水消肿。"), 6.5, true,
       DateTime{45291.5}},
      {Long(2), Text(""), Text(""), Text(""), 0.0, false, DateTime{0}},
      {kNull, kNull, kNull, kNull, kNull, kNull, kNull},
      {Long(std::numeric_limits<std::int32_t>::min()), Text("ab"), Text("say \"hi\", then\r\nleave"), Text("x"),
       -1e300, true, DateTime{73050.99998842593}},  // 2099-12-31 23:59:59
      {Long(std::numeric_limits<std::int32_t>::max()), Text(Repeat("黄", 50)), Text(Repeat("é", 255)),
       Text("Ünïcödé – ☃"), 1.0 / 3, false, DateTime{36526.25}},
  };
  Database database;
  database.tables = {table};
  quorvel::testing::TempFolder folder;
  const std::string path = testing::WriteDatabase(folder.Path(), "types.mdb", database);

  ExpectBothReadersSee(path, database);
  EXPECT_EQ(RunCommand({MdbTool("mdb-ver"), path}).out, "JET4\n");
  // Comparing the whole output also proves that no other table, such as a system table, is listed.
  EXPECT_EQ(RunCommand({MdbTool("mdb-tables"), "-1", path}).out, "药物总表\n");
  const std::string schema = RunCommand({MdbTool("mdb-schema"), path}).out;
  // Only these fragments are searched for, so the rest of the schema text may vary. The column
  // sizes appear here in characters, while mdb-reader reports them in bytes.
  for (const char* line : {"[编号]\t\t\tLong Integer", "[药物名称]\t\t\tText (50)", "[英文名称]\t\t\tText (255)",
                           "[功能主治]\t\t\tMemo/Hyperlink", "[用量]\t\t\tDouble", "[有毒]\t\t\tBoolean NOT NULL",
                           "[收录日期]\t\t\tDateTime"}) {
    EXPECT_NE(schema.find(line), std::string::npos) << line << " missing from\n" << schema;
  }

  // Characters beyond the BMP are stored as UTF-16 surrogate pairs; mdbtools 1.0 prints
  // them as "?", mdb-reader reads them.
  Database supplementary;
  // The 40 characters of the memo are 80 UTF-16 units, or 160 bytes. That is past the 64 bytes
  // kept inside a row, so surrogate pairs are tested in an LVAL row as well as in a text column.
  supplementary.tables = {Table{"extra", {{"t", ColumnType::Text, 10}, {"m", ColumnType::Memo}},
                                {{Text("𠀀𪚥"), Text(Repeat("𠀀", 40))}}}};
  const QJsonArray extraTables =
      ReadWithMdbReader(testing::WriteDatabase(folder.Path(), "extra.mdb", supplementary)).value("tables").toArray();
  ASSERT_EQ(extraTables.size(), 1);
  ExpectMdbReaderTable(extraTables[0].toObject(), supplementary.tables[0]);
}

TEST(JetWriterReadBack, MemosOfEveryLengthInsideTheRowOnOneLvalRowAndInChains) {
  // Memo bytes (UTF-16 unless compressed): <= 64 inline, <= 4076 one LVAL row, else a chain.
  const std::vector<std::string> memos = {
      "",
      Repeat("甘", 32),        // 64 bytes: the longest kept in the row
      Repeat("甘", 33),        // 66 bytes: one LVAL row
      Repeat("草", 2038),      // 4076 bytes: the longest single LVAL row
      Repeat("草", 2039),      // a chain of two
      Repeat("a", 1024),       // compressed: 1026 bytes
      Repeat("b", 1025),       // too long to compress: 2050 bytes
      Numbered(700),           // over 4 KB
      Numbered(9000),          // over 64 KB, a chain over many pages
  };
  Table table;
  table.name = "memos";
  table.columns = {{"n", ColumnType::Long}, {"first", ColumnType::Memo}, {"second", ColumnType::Memo}};
  // Row i holds memos[i] and memos[8 - i]. Row 0 pairs the empty memo with the longest one, and
  // row 4 holds the two-piece chain twice.
  for (std::size_t i = 0; i < memos.size(); ++i) {
    // The second column takes the lengths in reverse, so LVAL pages mix long and short values.
    table.rows.push_back({Long(static_cast<std::int32_t>(i)), memos[i], memos[memos.size() - 1 - i]});
  }
  // Several memos that would not fit in one row together.
  table.rows.push_back({Long(99), Repeat("汤", 30), Repeat("散", 30)});
  Database database;
  database.tables = {table};
  quorvel::testing::TempFolder folder;
  ExpectBothReadersSee(testing::WriteDatabase(folder.Path(), "memos.mdb", database), database);
}

TEST(JetWriterReadBack, RowsKeepTheirOrderOverManyDataPages) {
  Table small;
  small.name = "small";
  small.columns = {{"n", ColumnType::Long}, {"flag", ColumnType::Boolean}};
  // The numbers fall from 3000 to 1 as the position rises, so rows sorted by n would fail the
  // comparison.
  for (int i = 0; i < 3000; ++i) small.rows.push_back({Long(3000 - i), i % 3 == 0});
  // About 2 KB a row: over 600 data pages, more than one inline usage map can list.
  Table wide;
  wide.name = "wide";
  wide.columns = {{"n", ColumnType::Long}, {"a", ColumnType::Text, 255}, {"b", ColumnType::Text, 255},
                  {"c", ColumnType::Text, 255}, {"d", ColumnType::Text, 255}};
  for (int i = 0; i < 1300; ++i) {
    const std::string tag = std::to_string(i);
    // The row number has at most four digits, so these texts reach 254 characters and stay within
    // their 255. It ends one column and starts another, which ties both to their row. Every
    // seventh row, from row 0 on, has NULL in the last column and is shorter.
    wide.rows.push_back({Long(i), Text(Repeat("当", 250) + tag), Text(Repeat("归", 250)), Text(tag + Repeat("芍", 250)),
                         i % 7 == 0 ? kNull : Text(Repeat("药", 200))});
  }
  Database database;
  database.tables = {small, wide};
  quorvel::testing::TempFolder folder;
  ExpectBothReadersSee(testing::WriteDatabase(folder.Path(), "rows.mdb", database), database);
}

TEST(JetWriterReadBack, EmptyTableAndTableWithAllTheColumnsJetAllows) {
  Table empty;
  empty.name = "空表";
  empty.columns = {{"编号", ColumnType::Long}, {"内容", ColumnType::Memo}, {"标题", ColumnType::Text, 20}};
  Table many;
  many.name = "many";
  const ColumnType kinds[] = {ColumnType::Long, ColumnType::Text, ColumnType::Memo, ColumnType::Double,
                              ColumnType::Boolean, ColumnType::DateTime};
  // The kinds repeat every six columns, which gives the types expected of the schema below: 251 %
  // 6 is 5, DateTime; 253 % 6 is 1, Text; 254 % 6 is 2, Memo. The size 10 matters to the Text
  // columns alone.
  for (int c = 0; c < 255; ++c) {
    many.columns.push_back({"第" + std::to_string(c) + "列的名称", kinds[c % 6], 10});
  }
  for (int r = 0; r < 3; ++r) {
    std::vector<Value> row;
    for (int c = 0; c < 255; ++c) {
      // The NULLs shift by one column per row: columns 0, 5, 10 in row 0, then 4, 9, 14 in row 1.
      // Boolean columns get false in those places instead of NULL.
      const bool null = (r + c) % 5 == 0;
      switch (kinds[c % 6]) {
        case ColumnType::Long: row.push_back(null ? kNull : Long(r * 1000 + c)); break;
        case ColumnType::Text: row.push_back(null ? kNull : Text(std::to_string(c) + "药")); break;
        // The length grows with the column, so one row mixes both kinds of storage: column 26 has
        // 29 characters, 58 bytes, and stays inside the row, while column 32 has 35 characters, 70
        // bytes, and does not.
        case ColumnType::Memo: row.push_back(null ? kNull : Text(Repeat("长", 3 + c))); break;
        case ColumnType::Double: row.push_back(null ? kNull : Value(c + 0.25)); break;
        case ColumnType::Boolean: row.push_back(!null); break;
        case ColumnType::DateTime: row.push_back(null ? kNull : Value(DateTime{40000.0 + c})); break;
      }
    }
    many.rows.push_back(row);
  }
  Database database;
  database.tables = {empty, many};
  quorvel::testing::TempFolder folder;
  const std::string path = testing::WriteDatabase(folder.Path(), "shapes.mdb", database);
  ExpectBothReadersSee(path, database);
  EXPECT_EQ(RunCommand({MdbTool("mdb-tables"), "-1", path}).out, "空表\nmany\n");
  const std::string schema = RunCommand({MdbTool("mdb-schema"), "-T", "many", path}).out;
  for (const char* line : {"[第0列的名称]\t\t\tLong Integer", "[第251列的名称]\t\t\tDateTime",
                           "[第253列的名称]\t\t\tText (10)", "[第254列的名称]\t\t\tMemo/Hyperlink"}) {
    EXPECT_NE(schema.find(line), std::string::npos) << line;
  }
}

TEST(JetWriterReadBack, MdbReaderGivesBackThePasswordWritten) {
  const struct {
    const char* password;
    double created;
  } cases[] = {
      {"", 45000.25},
      {"s3cret", 38143.546},
      {"神农本草经百草图谱查询密钥07", 46000.9},  // 15 characters, 28 GBK bytes
      {"ABCDEFGHIJ0123456789", 1.5},            // the longest Jet keeps
      {"密码 Pass!", 73050.0},
  };
  for (const auto& c : cases) {
    Database database;
    database.password = c.password;
    database.created = DateTime{c.created};
    database.tables = {Table{"t", {{"a", ColumnType::Long}}, {{Long(1)}}}};
    quorvel::testing::TempFolder folder;
    const QJsonObject read = ReadWithMdbReader(testing::WriteDatabase(folder.Path(), "p.mdb", database));
    // No password comes back as JSON null, not as an empty string. A missing key would be
    // undefined, for which isNull() is false, so it fails too.
    if (*c.password == '\0') {
      EXPECT_TRUE(read.value("password").isNull());
    } else {
      EXPECT_EQ(read.value("password").toString().toStdString(), c.password);
    }
    // Day 25569 is 1970-01-01, so this turns days into milliseconds since then: 45000.25 gives
    // 19431.25 days, or 1678860000000. Adding 0.5 before floor rounds halves upwards even for the
    // negative result of day 1.5, as ReaderValue does.
    EXPECT_EQ(read.value("creationDate").toDouble(), std::floor((c.created - 25569) * 86400 * 1000 + 0.5)) << c.password;
  }
}

}  // namespace
}  // namespace quorvel::jet
