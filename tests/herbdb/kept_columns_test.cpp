// Memo texts that conditions read are kept: a statement run again over the same memo column
// decodes none of them anew, and what the file's budget cannot hold is decoded at each
// statement, the columns least recently searched dropped first, never one a statement
// still holds. Every statement gives the same rows either way.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "herbdb/jet/table.h"
#include "herbdb/sql/query.h"

namespace quorvel::testing {
namespace {

using herbdb::Value;

constexpr std::size_t kRows = 100;
constexpr std::size_t kTextBytes = 2000;
// Room for one column's texts (200 KB and a little), not for two.
constexpr std::uint64_t kOneColumnBudget = 300000;

// Two memo columns, a and b, of long texts; a row's texts hold "hit" when its number is a
// multiple of 10. Counts what it decodes, column by column.
class CountingMemos final : public herbdb::CellSource {
 public:
  std::size_t RowCount() const override { return kRows; }
  Value Decode(std::size_t row, std::size_t column) const override {
    ++decodes[column];
    GbkString text(kTextBytes, static_cast<char>('a' + column));
    if (row % 10 == 0) text.replace(kTextBytes / 2, 3, "hit");
    return Value::Text(text);
  }
  mutable std::atomic<std::size_t> decodes[2] = {0, 0};
};

struct MemoTable {
  explicit MemoTable(std::uint64_t budget) {
    auto owned = std::make_unique<CountingMemos>();
    cells = owned.get();
    table = std::make_shared<herbdb::Table>(
        "t",
        std::vector<herbdb::TableColumn>{{"a", herbdb::ValueType::kText, true}, {"b", herbdb::ValueType::kText, true}},
        std::move(owned), std::make_shared<herbdb::KeptColumnBudget>(budget));
  }

  // The statement's result, and the texts of its rows.
  std::shared_ptr<const herbdb::ResultSet> Search(const std::string& column) {
    const auto outcome = herbdb::RunSelect("select " + column + " from t where " + column + " like '%hit%'",
                                           [&](std::string_view) { return table; });
    EXPECT_TRUE(outcome.result) << outcome.error;
    if (!outcome.result) return nullptr;
    EXPECT_EQ(outcome.result->RowCount(), kRows / 10);
    for (std::size_t row = 0; row < outcome.result->RowCount(); ++row) {
      Value scratch;
      const Value& value = outcome.result->FieldValue(row, 0, scratch);
      EXPECT_EQ(value.text.substr(kTextBytes / 2 - 1, 5), std::string(1, column[0]) + "hit" + column[0]);
    }
    return outcome.result;
  }

  const CountingMemos* cells = nullptr;
  std::shared_ptr<herbdb::Table> table;
};

// What a search decodes: every row's text for its condition, then the hits' as they are read.
constexpr std::size_t kScanned = kRows;
constexpr std::size_t kRead = kRows / 10;

TEST(KeptColumnsTest, ASearchRunAgainDecodesOnlyTheHitsItReads) {
  MemoTable t(1 << 20);
  t.Search("a");
  EXPECT_EQ(t.cells->decodes[0], kScanned + kRead);
  t.Search("a");
  t.Search("a");
  EXPECT_EQ(t.cells->decodes[0], kScanned + 3 * kRead);
  t.Search("b");
  t.Search("b");
  EXPECT_EQ(t.cells->decodes[1], kScanned + 2 * kRead);
  t.Search("a");
  EXPECT_EQ(t.cells->decodes[0], kScanned + 4 * kRead);  // both columns fit
}

TEST(KeptColumnsTest, AFullBudgetDropsTheColumnSearchedLeastRecently) {
  MemoTable t(kOneColumnBudget);
  t.Search("a");
  t.Search("b");  // a is dropped for b
  t.Search("b");
  EXPECT_EQ(t.cells->decodes[1], kScanned + 2 * kRead);
  t.Search("a");  // and b for a
  EXPECT_EQ(t.cells->decodes[0], 2 * (kScanned + kRead));
  t.Search("a");
  EXPECT_EQ(t.cells->decodes[0], 2 * kScanned + 3 * kRead);
}

TEST(KeptColumnsTest, AColumnAStatementHoldsIsNeverDropped) {
  MemoTable t(kOneColumnBudget);
  const auto holding = t.Search("a");  // an open record set on a's search
  t.Search("b");                       // b keeps what room is left
  const std::size_t first = t.cells->decodes[1];
  t.Search("b");
  EXPECT_GT(t.cells->decodes[1] - first, kRead);  // and decodes the rest again
  t.Search("a");
  EXPECT_EQ(t.cells->decodes[0], kScanned + 2 * kRead);
}

TEST(KeptColumnsTest, TextsTheBudgetCannotHoldAreDecodedAtEverySearch) {
  MemoTable t(kTextBytes);
  t.Search("a");
  t.Search("a");
  EXPECT_EQ(t.cells->decodes[0], 2 * (kScanned + kRead));
}

TEST(KeptColumnsTest, SearchesOnSeveralThreadsShareTheKeptTexts) {
  MemoTable t(kOneColumnBudget);  // so that columns are kept and dropped all the while
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&t, i] {
      for (int n = 0; n < 20; ++n) t.Search((n + i) % 2 == 0 ? "a" : "b");
    });
  }
  for (auto& thread : threads) thread.join();
}

}  // namespace
}  // namespace quorvel::testing
