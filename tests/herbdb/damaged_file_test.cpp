// Damaged files: a table that cannot be read shows the database's error box and leaves the
// record set closed, a damaged catalogue fails the connection, and no damage crashes or
// leaves part of a result.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "herb_fixture.h"
#include "message_box_recorder.h"
#include "temp_folder.h"

namespace quorvel::testing {
namespace {

constexpr std::size_t kPage = 4096;
const char* const kTables[] = {"drug_zb", "drug_lb", "help_lb", "help_zb"};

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
    } else if (Owner(p) == 0x4C41564C) {     // "LVAL": the memo texts
      damaged.push_back(good_);
      damaged.back()[p * kPage + 14] = '\xFF';
      damaged.back()[p * kPage + 15] = '\x1F';
    }
  }
  ASSERT_GE(damaged.size(), 4u);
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

}  // namespace
}  // namespace quorvel::testing
