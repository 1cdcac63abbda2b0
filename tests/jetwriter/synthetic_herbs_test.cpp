// The synthetic herb databases the benchmarks run on.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QString>
#include <algorithm>
#include <fstream>
#include <set>

#include "readers.h"
#include "synthetic_herbs.h"
#include "temp_folder.h"

namespace quorvel::synthetic {
namespace {

// Holds only for a non-empty text whose every UTF-16 unit lies in U+4E00..U+9FFF. A character
// beyond the basic plane is two surrogate units, outside that range, so it fails just as a digit
// or a blank does.
bool AllChinese(const std::string& utf8) {
  const QString text = QString::fromStdString(utf8);
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'\u4E00' && c <= u'\u9FFF'; });
}

TEST(SyntheticHerbs, AFixedSeedGivesTheSameReadableDatabaseOfUniqueChineseNames) {
  const SyntheticOptions options{600, 7, "合成药库"};
  const jet::Database database = MakeSyntheticHerbDatabase(options);
  // Comparing the written bytes demands a repeatable writer as well as a repeatable generator;
  // with only the seed changed to 8, the bytes must differ.
  EXPECT_EQ(jet::WriteJet4(database), jet::WriteJet4(MakeSyntheticHerbDatabase(options)));
  EXPECT_NE(jet::WriteJet4(database), jet::WriteJet4(MakeSyntheticHerbDatabase({600, 8, "合成药库"})));

  ASSERT_EQ(database.tables.size(), 4u);
  const jet::Table& herbs = database.tables[0];
  const jet::Table& categories = database.tables[1];
  ASSERT_EQ(herbs.rows.size(), 600u);
  ASSERT_EQ(categories.rows.size(), 11u);
  std::set<std::string> names, categoryNames, usedCategories;
  for (const auto& row : categories.rows) categoryNames.insert(std::get<std::string>(row[1]));
  std::size_t longMemos = 0, memos = 0, memoChars = 0;
  for (const auto& row : herbs.rows) {
    const std::string& name = std::get<std::string>(row[1]);
    EXPECT_TRUE(AllChinese(name)) << name;
    names.insert(name);
    EXPECT_TRUE(categoryNames.count(std::get<std::string>(row[2]))) << std::get<std::string>(row[2]);
    usedCategories.insert(std::get<std::string>(row[2]));
    for (std::size_t c = 0; c < herbs.columns.size(); ++c) {
      if (herbs.columns[c].type != jet::ColumnType::Memo) continue;
      const auto length = QString::fromStdString(std::get<std::string>(row[c])).size();
      ++memos;
      memoChars += static_cast<std::size_t>(length);
      // Lengths count UTF-16 units of two bytes each, so the shortest memo counted as long has
      // 1025 units, 2050 bytes.
      longMemos += length > 1024 ? 1 : 0;
    }
  }
  EXPECT_EQ(names.size(), herbs.rows.size());
  // The loop has already shown that every used category exists; equality adds that none of the 11
  // is left without a herb.
  EXPECT_EQ(usedCategories, categoryNames);
  EXPECT_GT(longMemos, 0u);  // over 2 KB as stored
  // The division drops the fraction: an average of 100.9 becomes 100 and fails, so the average
  // must be at least 101 and below 400.
  EXPECT_GT(memoChars / memos, 100u);
  EXPECT_LT(memoChars / memos, 400u);

  quorvel::testing::TempFolder folder;
  const QJsonObject read = testing::ReadWithMdbReader(testing::WriteDatabase(folder.Path(), "herbs.dat", database));
  EXPECT_EQ(read.value("password").toString(), "合成药库");
  const QJsonArray tables = read.value("tables").toArray();
  ASSERT_EQ(tables.size(), 4);
  // Tables are matched by position, so the reader has to list them in the order of
  // database.tables.
  for (qsizetype t = 0; t < tables.size(); ++t) {
    testing::ExpectMdbReaderTable(tables[t].toObject(), database.tables[static_cast<std::size_t>(t)]);
  }
}

TEST(SyntheticHerbs, NamesStayUniquePastEveryThreeCharacterName) {
  std::set<std::string> names;
  // The set drops repeats, so its size reaches 250000 only if each index gave a name of its own.
  for (int i = 0; i < 250000; ++i) names.insert(SyntheticMedicineName(3, i));
  EXPECT_EQ(names.size(), 250000u);
}

TEST(SyntheticHerbs, ToolTakesThePasswordFromTheSettingsFile) {
  quorvel::testing::TempFolder folder;
  // The stream is a temporary: it is flushed and closed at the end of this statement, before the
  // tool reads the file.
  std::ofstream(folder / "quorvel.ini") << "[herb_database]\npassword=基准测试密码\n";
  const std::string out = (folder / "herbs.dat").string();
  const auto run = testing::RunCommand(
      {QUORVEL_SYNTHDB, "--medicines", "40", "--seed", "5", "--settings", (folder / "quorvel.ini").string(), "--out", out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QJsonObject read = testing::ReadWithMdbReader(out);
  EXPECT_EQ(read.value("password").toString(), "基准测试密码");
  const QJsonArray tables = read.value("tables").toArray();
  ASSERT_EQ(tables.size(), 4);
  EXPECT_EQ(tables[0].toObject().value("rowCount").toInt(), 40);
}

}  // namespace
}  // namespace quorvel::synthetic
