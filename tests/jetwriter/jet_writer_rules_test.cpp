// What the writer refuses, and its header page set against one that Access wrote.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "jet_writer.h"
#include "jetformat/rc4.h"

namespace quorvel::jet {
namespace {

// A file that cannot be opened gives an empty vector, not an exception. The size assertion in the
// header test relies on that to report the missing file.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(JetHeaderPage, MatchesTheHeaderOfAnAccessFileWithTheSamePasswordAndDate) {
  // Made by Access 2000 with the database password "password".
  const std::string path = std::string(QUORVEL_JET_TESTDATA) + "/V2000_with-password.mdb";
  const std::vector<std::uint8_t> access = ReadFileBytes(path);
  ASSERT_GE(access.size(), 4096u) << "missing " << path;
  // Unmasking works on a copy, because the comparison at the end needs the bytes of `access` still
  // masked.
  std::vector<std::uint8_t> plain(access.begin(), access.begin() + 4096);
  const std::uint8_t key[] = {0xC7, 0xDA, 0x39, 0x6B};
  // RC4 is its own inverse, so applying the key to masked bytes yields the plain ones. The 128
  // bytes run from 0x18 up to 0x98 and so include the date at 0x72.
  jetformat::Rc4Apply(key, std::span<std::uint8_t>(plain.data() + 0x18, 128));
  double created;
  // The date is a double at an offset that is not a multiple of 8, so it is copied out and not
  // read through a cast pointer.
  std::memcpy(&created, plain.data() + 0x72, 8);
  // This shows that the key and offset were right before the date is used. With a wrong date, the
  // comparison below would fail without pointing to the cause.
  ASSERT_NEAR(created, 44568.6769, 1e-4);

  Database database;
  database.password = "password";
  // The date goes in exactly as read, since a rounded one would change the stored bytes.
  database.created = DateTime{created};
  const std::vector<std::uint8_t> ours = WriteJet4(database);

  // Stored bytes, still masked: engine name and version, the fixed block after it, code
  // page, encryption key, password, sort order and creation date.
  const std::pair<std::size_t, std::size_t> fields[] = {{0x00, 0x30}, {0x3C, 0x6A}, {0x6E, 0x7A}};
  for (const auto& [from, to] : fields) {
    EXPECT_TRUE(std::equal(ours.begin() + from, ours.begin() + to, access.begin() + from))
        << "header bytes " << from << " to " << to << " differ from Access's";
  }
}

TEST(JetWriterRules, RefusesWhatJetCannotHold) {
  // Each case starts from a new copy of this database and changes it to break a rule. The changes
  // index tables[0] and columns[0] and [1], so those must stay. The text size of 4 counts
  // characters: "麻黄根节" fits though it takes 12 bytes of UTF-8, and the five characters of the next
  // row do not, hence the "row 2" in the expected message.
  const auto base = [] {
    Database database;
    database.tables = {Table{"药物", {{"编号", ColumnType::Long}, {"名称", ColumnType::Text, 4}}, {}}};
    return database;
  };
  const struct {
    const char* what;
    std::function<void(Database&)> change;
    // A fragment that the exception's text must contain, so that a refusal for some other reason
    // does not pass.
    const char* message;
  } cases[] = {
      {"password over 20 characters", [](Database& d) { d.password = std::string(21, 'x'); }, "password"},
      {"two tables of one name", [](Database& d) { d.tables.push_back(d.tables[0]); }, "two tables"},
      {"a table named like the catalog", [](Database& d) { d.tables[0].name = "msysobjects"; }, "two tables"},
      {"column names differing in case only",
       [](Database& d) { d.tables[0].columns = {{"Name", ColumnType::Long}, {"NAME", ColumnType::Text}}; },
       "two columns"},
      {"a table without columns", [](Database& d) { d.tables[0].columns.clear(); }, "no columns"},
      {"256 columns",
       [](Database& d) {
         // The two columns of the base go first, so that the count is exactly 256, one more than
         // allowed.
         d.tables[0].columns.clear();
         for (int i = 0; i < 256; ++i) d.tables[0].columns.push_back({"c" + std::to_string(i), ColumnType::Long});
       },
       "255 columns"},
      {"name of 65 characters", [](Database& d) { d.tables[0].name = std::string(65, 'n'); }, "64 characters"},
      {"name with a bracket", [](Database& d) { d.tables[0].columns[0].name = "a[1]"; }, ". ! ` [ ]"},
      {"name starting with a blank", [](Database& d) { d.tables[0].name = " 药物"; }, "blank"},
      {"text column of 256 characters", [](Database& d) { d.tables[0].columns[1].size = 256; }, "1 to 255"},
      {"text column of 0 characters", [](Database& d) { d.tables[0].columns[1].size = 0; }, "1 to 255"},
      {"text longer than its column",
       [](Database& d) { d.tables[0].rows = {{std::int32_t{1}, std::string("麻黄根节")}, {std::int32_t{2}, std::string("麻黄根节子")}}; },
       "row 2, column \"名称\": text longer"},
      {"too few values in a row", [](Database& d) { d.tables[0].rows = {{std::int32_t{1}}}; }, "1 values for 2 columns"},
      {"text in a long column",
       [](Database& d) { d.tables[0].rows = {{std::string("1"), std::string("a")}}; }, "wrong kind of value"},
      {"date before 1899-12-30",
       [](Database& d) {
         // The column has to become a DateTime first, or the value would be of the wrong kind and
         // not merely too early.
         d.tables[0].columns[0].type = ColumnType::DateTime;
         d.tables[0].rows = {{DateTime{-1.5}, std::monostate{}}};
       },
       "date before"},
      {"bytes that are not UTF-8", [](Database& d) { d.tables[0].rows = {{std::int32_t{1}, std::string("\xE8\xAF")}}; },
       "UTF-8"},
      {"row over 4060 bytes",
       [](Database& d) {
         d.tables[0].columns.clear();
         // Each text just fits its own column, so the total length of the row is what must be
         // refused.
         for (int i = 0; i < 9; ++i) d.tables[0].columns.push_back({"t" + std::to_string(i), ColumnType::Text, 255});
         std::string chinese;
         for (int i = 0; i < 255; ++i) chinese += "黄";  // 510 bytes each: 4590 in all
         d.tables[0].rows = {std::vector<Value>(9, chinese)};
       },
       "4060 bytes"},
  };
  for (const auto& c : cases) {
    Database database = base();
    c.change(database);
    // A missing exception is recorded and the loop goes on to the next case. An exception of
    // another type is not caught here: it ends the test with a failure and the later cases do not
    // run.
    try {
      WriteJet4(database);
      ADD_FAILURE() << c.what << ": written without complaint";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace quorvel::jet
