// Damaged files: a table that cannot be read shows the database's error box and leaves the
// record set closed, a damaged catalogue fails the connection, and no damage crashes or
// leaves part of a result. Damage includes a file cut short, before it is opened or while
// it is open, and rows whose long values would come to more than the file could hold.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "herb_fixture.h"
#include "herb_tables.h"
#include "jetformat/byte_order.h"
#include "jetformat/jet_format.h"
#include "message_box_recorder.h"
#include "synthetic_herbs.h"
#include "temp_folder.h"

namespace quorvel::testing {
namespace {

constexpr std::size_t kPage = 4096;
const char* const kTables[] = {"drug_zb", "drug_lb", "help_lb", "help_zb"};

std::string DamageText(const GbkString& path) { return "数据库 '" + GbkToUtf8(path) + "' 需要修复或不是一个数据库文件。"; }

// What one statement showed: its boxes, and every field of every record it opened on.
struct Shown {
  bool connected = false;
  bool opened = false;
  bool open = false;
  int count = 0;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> boxes;
};

Shown Show(const GbkString& path, const GbkString& source, int kind) {
  MessageBoxRecorder boxes;
  Opened o;
  OpenOn(o, path, "", source, kind);
  Shown shown{o.connected, o.opened, o.recordSet.IsOpen(), herbdb::RecordCount(o.recordSet), {}, {}};
  for (herbdb::MoveFirst(o.recordSet); !herbdb::IsPastLastRecord(o.recordSet); herbdb::MoveNext(o.recordSet)) {
    shown.rows.push_back(CurrentRow(o.recordSet));
  }
  for (const auto& box : boxes.Seen()) shown.boxes.push_back(box.text);
  return shown;
}

// The damage box, and a record set that stayed closed.
void ExpectRefused(const Shown& shown, const GbkString& path, const std::string& what) {
  EXPECT_TRUE(shown.connected) << what;
  EXPECT_FALSE(shown.opened) << what;
  EXPECT_FALSE(shown.open) << what;
  EXPECT_EQ(shown.count, -1) << what;
  EXPECT_EQ(shown.boxes, std::vector<std::string>{DamageText(path)}) << what;
}

struct Statement {
  GbkString source;
  int kind = herbdb::kSourceSql;
};

// What the program sends: the category tree's table and queries, a lookup by name, the
// multi-field search with no field and with one, the help tables.
std::vector<Statement> ProgramStatements(const std::string& nameUtf8) {
  return {
      {Gbk("drug_lb"), herbdb::kSourceTable},
      {Gbk("select 药物名称,类别 from drug_zb where 类别='解表药'")},
      {Gbk("select 药物名称,类别 from drug_zb where 类别='补虚药'")},
      {RecordSelectText() + Gbk("药物名称='" + nameUtf8 + "'")},
      {RecordSelectText() + Gbk("药物名称 like '%%'")},
      {RecordSelectText() + Gbk("功能主治 like '%气%' and 附注 like '%用%'")},
      {Gbk("help_lb"), herbdb::kSourceTable},
      {Gbk("help_zb"), herbdb::kSourceTable},
  };
}

void WriteFile(const std::filesystem::path& file, const std::uint8_t* bytes, std::size_t size) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

// Where a 4-byte pattern stands in the bytes.
std::vector<std::size_t> Find(const std::vector<std::uint8_t>& bytes, const std::array<std::uint8_t, 4>& pattern) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i + pattern.size() <= bytes.size(); ++i) {
    if (std::equal(pattern.begin(), pattern.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i))) at.push_back(i);
  }
  return at;
}

// drug.dat's shape with `medicines` medicines whose remarks (附注) all name the long-value
// data of the first one's, `chainChars` characters; the others' own remarks, 40
// characters each, are left where they lie, unnamed. Written by the Jet writer, then each
// 12-byte long-value header of the others is overwritten with the first one's.
std::vector<std::uint8_t> SharedRemarksFile(int medicines, std::uint32_t chainChars) {
  jet::Table drugs = herbtables::DrugTable();
  std::string big;
  for (std::uint32_t i = 0; i < chainChars; ++i) big += "药";
  std::string small;
  for (int i = 0; i < 40; ++i) small += "草";
  for (int i = 0; i < medicines; ++i) {
    std::vector<jet::Value> row(drugs.columns.size(), std::monostate{});
    row[0] = static_cast<std::int32_t>(i + 1);
    row[1] = synthetic::SyntheticMedicineName(1, i);
    row[2] = std::string("解表药");
    row[13] = i == 0 ? big : small;
    drugs.rows.push_back(std::move(row));
  }
  jet::Table categories = herbtables::CategoryTable();
  categories.rows = {{1, std::string("解表药")}};
  jet::Database database;
  database.tables = {drugs, categories, herbtables::HelpTopicTable(), herbtables::HelpTextTable()};
  std::vector<std::uint8_t> bytes = jet::WriteJet4(database);

  // A header: the stored length (UCS-2, 24 bits), the kind (0x40 one row, 0 a chain), the
  // pointer to the data, four zero bytes.
  const std::uint32_t bigLength = 2 * chainChars;
  const std::vector<std::size_t> first = Find(bytes, {static_cast<std::uint8_t>(bigLength), static_cast<std::uint8_t>(bigLength >> 8),
                                                      static_cast<std::uint8_t>(bigLength >> 16), 0x00});
  const std::vector<std::size_t> others = Find(bytes, {80, 0, 0, 0x40});
  EXPECT_EQ(first.size(), 1u);
  EXPECT_EQ(others.size(), static_cast<std::size_t>(medicines - 1));
  if (first.size() != 1) return bytes;
  for (const std::size_t at : others) std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(first[0]), 12, bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return bytes;
}

class DamagedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteDatabase(folder_ / "good.dat", HerbDatabase(""));
    std::ifstream in(folder_ / "good.dat", std::ios::binary);
    good_.assign(std::istreambuf_iterator<char>(in), {});
  }

  GbkString Write(const std::vector<char>& bytes) {
    const auto file = folder_ / ("damaged" + std::to_string(written_++) + ".dat");
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return Gbk(file.string());
  }

  std::uint8_t PageType(std::size_t page) const { return static_cast<std::uint8_t>(good_[page * kPage]); }
  std::uint32_t Owner(std::size_t page) const {
    std::uint32_t owner = 0;
    std::memcpy(&owner, good_.data() + page * kPage + 4, 4);
    return owner;
  }
  // The definition page of drug_zb: the one naming its column 植物形态1 (in UCS-2).
  std::size_t DrugDefinitionPage() const {
    const std::u16string name = u"植物形态1";
    const std::string bytes(reinterpret_cast<const char*>(name.data()), name.size() * 2);
    for (std::size_t p = 1; p < good_.size() / kPage; ++p) {
      if (PageType(p) == 0x02 && std::string(good_.data() + p * kPage, kPage).find(bytes) != std::string::npos) return p;
    }
    ADD_FAILURE() << "no definition page";
    return 0;
  }

  TempFolder folder_;
  std::vector<char> good_;
  int written_ = 0;
};

TEST_F(DamagedFileTest, AnUnreadableTableShowsTheErrorBoxAndTheOtherTablesStillOpen) {
  const std::size_t definition = DrugDefinitionPage();
  std::vector<std::vector<char>> damaged;
  damaged.push_back(good_);
  damaged.back()[definition * kPage] = 0x01;  // no longer a definition page
  for (std::size_t p = 1; p < good_.size() / kPage; ++p) {
    if (PageType(p) != 0x01) continue;
    if (Owner(p) == definition) {
      damaged.push_back(good_);
      damaged.back()[p * kPage + 12] = '\xFF';  // the row table runs off the page
      damaged.back()[p * kPage + 13] = '\xFF';
      damaged.push_back(good_);
      damaged.back()[p * kPage + 14] = '\xFF';  // the first row starts beyond the page
      damaged.back()[p * kPage + 15] = '\x1F';
    }
  }
  ASSERT_GE(damaged.size(), 3u);
  for (const auto& bytes : damaged) {
    const GbkString path = Write(bytes);
    MessageBoxRecorder boxes;
    Opened o;
    OpenOn(o, path, "", GbkString("drug_zb"), herbdb::kSourceTable);
    ASSERT_TRUE(o.connected);
    EXPECT_FALSE(o.opened);
    EXPECT_EQ(herbdb::RecordCount(o.recordSet), -1);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].text, "数据库 '" + GbkToUtf8(path) + "' 需要修复或不是一个数据库文件。");
    EXPECT_TRUE(herbdb::OpenRecordSet(o.recordSet, GbkString("drug_lb"), herbdb::kSourceTable));
    EXPECT_EQ(herbdb::RecordCount(o.recordSet), 4);
  }
}

// The memo texts too long for their rows lie on pages of their own, read only when a memo
// is decoded: opening its table or selecting its row does not see the damage, reading the
// memo does.
TEST_F(DamagedFileTest, ADamagedMemoPageFailsWhatReadsTheMemo) {
  const GbkString lookup = RecordSelectText() + Gbk("药物名称='人参'");
  const GbkString search = RecordSelectText() + Gbk("功能主治 like '%复脉%'");
  const Shown intact = Show(Write(good_), lookup, herbdb::kSourceSql);
  ASSERT_EQ(intact.rows.size(), 1u);
  ASSERT_NE(intact.rows[0][10].find("复脉固脱"), std::string::npos);
  ASSERT_TRUE(Show(Write(good_), search, herbdb::kSourceSql).opened);

  int memoPages = 0;
  for (std::size_t p = 1; p < good_.size() / kPage; ++p) {
    if (PageType(p) != 0x01 || Owner(p) != 0x4C41564C) continue;  // "LVAL": memo texts
    ++memoPages;
    std::vector<char> bytes = good_;
    bytes[p * kPage + 14] = '\xFF';  // the first row starts beyond the page
    bytes[p * kPage + 15] = '\x1F';
    const GbkString path = Write(bytes);

    // 人参's record shows every paragraph but the functions, which read as nothing.
    {
      MessageBoxRecorder boxes;
      Opened o;
      OpenOn(o, path, "", lookup, herbdb::kSourceSql);
      ASSERT_TRUE(o.opened);
      ASSERT_EQ(herbdb::RecordCount(o.recordSet), 1);
      GbkString text = "left over";
      EXPECT_FALSE(herbdb::ReadFieldText(o.recordSet, 10, text));
      EXPECT_EQ(text, "");
      std::vector<std::string> expected = intact.rows[0];
      expected[10].clear();
      EXPECT_EQ(CurrentRow(o.recordSet), expected);
      EXPECT_TRUE(boxes.Seen().empty());
    }

    // A search through the memos reads the damaged one: the damage box, the set closed.
    ExpectRefused(Show(path, search, herbdb::kSourceSql), path, "search over a damaged memo");
  }
  EXPECT_GE(memoPages, 1);
}

// A memo too long for one page is a chain of rows, each naming the next; a chain that comes
// back on itself or names a page the file does not hold is found when the memo is read.
TEST_F(DamagedFileTest, AMemoChainThatLoopsOrLeavesTheFileFailsWhatReadsTheMemo) {
  constexpr std::uint32_t kChars = 3000;  // 6000 bytes of UCS-2: two rows
  jet::Table texts = herbtables::HelpTextTable();
  std::string text;
  for (std::uint32_t i = 0; i < kChars; ++i) text += "药";
  texts.rows = {{1, text, 7}};
  jet::Database database;
  database.tables = {texts};
  const std::vector<std::uint8_t> good = jet::WriteJet4(database);
  // The memo's header in its row: the length, the kind (0, a chain), the first row's pointer.
  const std::vector<std::size_t> header = Find(good, {static_cast<std::uint8_t>(2 * kChars),
                                                      static_cast<std::uint8_t>(2 * kChars >> 8), 0, 0});
  ASSERT_EQ(header.size(), 1u);
  const std::uint32_t first = jetformat::GetU32(good.data() + header[0] + 4);
  const std::size_t page = jetformat::PointerPage(first) * kPage;
  const std::size_t slot = page + jetformat::kJet4Layout.dataPageHeader + 2 * jetformat::PointerRow(first);
  const std::size_t firstRow = page + (jetformat::GetU16(good.data() + slot) & 0x1FFF);
  const GbkString search = Gbk("select 编号 from help_zb where 内容 like '%药%'");

  const std::uint32_t pages = static_cast<std::uint32_t>(good.size() / kPage);
  for (const std::uint32_t next : {first, (pages + 5) << 8}) {
    std::vector<std::uint8_t> bytes = good;
    jetformat::PutU32(bytes.data() + firstRow, next);
    const auto file = folder_ / ("chain" + std::to_string(next) + ".dat");
    WriteFile(file, bytes.data(), bytes.size());
    const GbkString path = Gbk(file.string());
    const std::string what = next == first ? "a loop" : "beyond the file";

    const Shown whole = Show(path, Gbk("help_zb"), herbdb::kSourceTable);
    EXPECT_TRUE(whole.opened) << what;
    EXPECT_EQ(whole.rows, (std::vector<std::vector<std::string>>{{"1", "", "7"}})) << what;
    EXPECT_TRUE(whole.boxes.empty()) << what;
    ExpectRefused(Show(path, search, herbdb::kSourceSql), path, what);
  }
  const auto file = folder_ / "chain.dat";
  WriteFile(file, good.data(), good.size());
  const Shown intact = Show(Gbk(file.string()), search, herbdb::kSourceSql);
  EXPECT_EQ(intact.rows, (std::vector<std::vector<std::string>>{{"1"}}));
}

TEST_F(DamagedFileTest, ADamagedCatalogueOrHeaderFailsTheConnection) {
  std::vector<std::vector<char>> damaged(4, good_);
  damaged[0][2 * kPage] = 0;                     // the catalogue's definition page
  damaged[1].resize(2 * kPage + 10);             // cut before the catalogue
  std::memset(damaged[2].data() + 4, 'x', 15);   // no engine name
  std::memset(damaged[3].data() + 3 * kPage, 0xFF, kPage);  // the catalogue's pages
  MessageBoxRecorder boxes;
  int failed = 0;
  for (const auto& bytes : damaged) {
    herbdb::Connection connection;
    if (!herbdb::ConnectAccessDatabase(connection, Write(bytes), "")) ++failed;
  }
  EXPECT_GE(failed, 3);
  EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(DamagedFileTest, NoDamagedPageCrashesOrLeavesPartOfATable) {
  MessageBoxRecorder boxes;
  const std::size_t pages = good_.size() / kPage;
  for (std::size_t p = 1; p < pages; ++p) {
    for (const char fill : {'\xFF', '\x00', '\x41'}) {
      std::vector<char> bytes = good_;
      std::memset(bytes.data() + p * kPage + 2, fill, kPage - 2);
      const GbkString path = Write(bytes);
      for (const char* table : kTables) {
        boxes.Clear();
        Opened o;
        OpenOn(o, path, "", GbkString(table), herbdb::kSourceTable);
        if (!o.connected) continue;
        if (!o.opened) {
          EXPECT_EQ(herbdb::RecordCount(o.recordSet), -1);
          ASSERT_EQ(boxes.Seen().size(), 1u) << p << " " << table;
          continue;
        }
        // Whatever opened reads to its end.
        int rows = 0;
        for (herbdb::MoveFirst(o.recordSet); !herbdb::IsPastLastRecord(o.recordSet); herbdb::MoveNext(o.recordSet)) {
          CurrentRow(o.recordSet);
          ++rows;
        }
        EXPECT_EQ(rows, herbdb::RecordCount(o.recordSet));
      }
    }
  }
}

TEST_F(DamagedFileTest, AFileCutShortGivesTheDamageBoxForEveryStatementOverWhatItLost) {
  synthetic::SyntheticOptions shipped;
  shipped.medicines = 45;  // about the size of the shipped drug.dat
  const std::vector<std::uint8_t> whole = jet::WriteJet4(synthetic::MakeSyntheticHerbDatabase(shipped));
  const std::vector<Statement> statements = ProgramStatements(synthetic::SyntheticMedicineName(1, 20));
  const GbkString wholePath = Gbk((folder_ / "whole.dat").string());
  WriteFile(folder_ / "whole.dat", whole.data(), whole.size());
  std::vector<Shown> expected;
  for (const Statement& statement : statements) {
    expected.push_back(Show(wholePath, statement.source, statement.kind));
    ASSERT_TRUE(expected.back().opened);
    ASSERT_FALSE(expected.back().rows.empty());
  }

  for (const std::size_t cut : {std::size_t{40960}, std::size_t{100000}, std::size_t{150000}, whole.size() - kPage,
                                whole.size() - 1}) {
    ASSERT_LT(cut, whole.size());
    const auto file = folder_ / ("cut" + std::to_string(cut) + ".dat");
    WriteFile(file, whole.data(), cut);
    const GbkString path = Gbk(file.string());
    std::size_t refused = 0;
    for (std::size_t i = 0; i < statements.size(); ++i) {
      const Shown shown = Show(path, statements[i].source, statements[i].kind);
      const std::string what = "cut at " + std::to_string(cut) + ": " + GbkToUtf8(statements[i].source);
      if (shown.opened) {
        // Whatever opens is the whole of it, never a part.
        EXPECT_EQ(shown.rows, expected[i].rows) << what;
        EXPECT_TRUE(shown.boxes.empty()) << what;
      } else {
        ExpectRefused(shown, path, what);
        ++refused;
      }
    }
    // The first ten pages hold the catalogue and the table definitions but no table's rows.
    EXPECT_EQ(refused, cut == 40960 ? statements.size() : refused) << cut;
    EXPECT_GT(refused, 0u) << cut;
  }
}

TEST_F(DamagedFileTest, RowsNamingOneLongValueOverAndOverAreDamage) {
  const auto file = folder_ / "shared.dat";
  const std::vector<std::uint8_t> bytes = SharedRemarksFile(200, 131073);
  WriteFile(file, bytes.data(), bytes.size());
  const GbkString path = Gbk(file.string());
  for (const Statement& statement : ProgramStatements(synthetic::SyntheticMedicineName(1, 7))) {
    const Shown shown = Show(path, statement.source, statement.kind);
    if (statement.kind == herbdb::kSourceTable) {
      EXPECT_TRUE(shown.opened) << GbkToUtf8(statement.source);  // the other tables
    } else {
      ExpectRefused(shown, path, GbkToUtf8(statement.source));  // drug_zb
    }
  }

  // A file that is nearly all one long value is no damage.
  jet::Table texts = herbtables::HelpTextTable();
  texts.rows = {{1, std::string(1 << 20, 'x') + "末", 1}};
  jet::Database database;
  database.tables = {texts};
  const GbkString onePath = WriteDatabase(folder_ / "one.dat", database);
  const Shown one = Show(onePath, Gbk("help_zb"), herbdb::kSourceTable);
  ASSERT_EQ(one.rows.size(), 1u);
  EXPECT_EQ(one.rows[0][1], std::string(1 << 20, 'x') + "末");
}

TEST_F(DamagedFileTest, AFileCutShortWhileOpenIsRefusedFromThenOn) {
  const auto file = folder_ / "open.dat";
  const GbkString path = WriteDatabase(file, HerbDatabase(""));
  MessageBoxRecorder boxes;

  // drug_zb not yet read when the file is cut.
  Opened before;
  OpenOn(before, path, "", Gbk("drug_lb"), herbdb::kSourceTable);
  ASSERT_TRUE(before.opened);
  // drug_zb read, its names and categories decoded, the record on 人参.
  Opened after;
  OpenOn(after, path, "", RecordSelectText() + Gbk("药物名称='人参'"), herbdb::kSourceSql);
  ASSERT_TRUE(after.opened);
  ASSERT_EQ(herbdb::RecordCount(after.recordSet), 1);

  std::filesystem::resize_file(file, 3 * kPage);
  GbkString text = "left over";
  EXPECT_FALSE(herbdb::ReadFieldText(after.recordSet, 10, text));  // 功能主治, a memo
  EXPECT_EQ(text, "");
  EXPECT_FALSE(herbdb::ReadFieldText(after.recordSet, 0, text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(herbdb::OpenRecordSet(before.recordSet, RecordSelectText() + Gbk("药物名称='人参'"), herbdb::kSourceSql));
  EXPECT_EQ(herbdb::RecordCount(before.recordSet), -1);
  EXPECT_FALSE(herbdb::OpenRecordSet(after.recordSet, Gbk("select 药物名称 from drug_zb where 药物名称='桂枝'"),
                                     herbdb::kSourceSql));
  EXPECT_EQ(herbdb::RecordCount(after.recordSet), -1);
  EXPECT_EQ(boxes.Seen().size(), 2u);
  for (const auto& box : boxes.Seen()) EXPECT_EQ(box.text, DamageText(path));

  // A new connection reads the file as it is now: no catalogue, so no connection.
  boxes.Clear();
  herbdb::Connection again;
  EXPECT_FALSE(herbdb::ConnectAccessDatabase(again, path, ""));
  EXPECT_TRUE(boxes.Seen().empty());
}

}  // namespace
}  // namespace quorvel::testing
