// Letter case ignored by Unicode's simple case folding on GB18030 text: the folding of every
// cased character, the order of texts that differ, and =, <, LIKE and the record-set find
// agreeing on a Jet 4 file.
#include <gtest/gtest.h>

#include <QChar>
#include <QString>

#include "herb_fixture.h"
#include "herbdb/jet/case_folding.h"
#include "temp_folder.h"

namespace quorvel::testing {
namespace {

using herbdb::GbkChar;

// Qt supplies the expected folding: QChar::toCaseFolded works on the code point, and its result,
// encoded as GB18030, must equal the bytes FoldCase gives for the same character. The two
// comparison functions are then run over pairs of texts, each pair both ways round. The file tests
// write one table of eight words and look the same letters up through SQL conditions and through
// FindNextRecord, so a route that folded differently would show as a wrong row.
GbkString Bytes(const GbkChar& c) {
  GbkString out;
  herbdb::AppendChar(out, c);
  return out;
}

GbkString Encoded(char32_t codePoint) { return QStringToGbk(QString::fromUcs4(&codePoint, 1)); }

// The argument must hold exactly one character, since GbkCharAt reads at offset 0 and whatever
// followed would be dropped.
GbkString FoldedBytes(const GbkString& character) { return Bytes(herbdb::FoldCase(herbdb::GbkCharAt(character, 0))); }

TEST(CaseFoldingTest, EveryCharacterFoldsAsUnicodeSays) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    // A surrogate is half of a UTF-16 pair and no character, so it has no encoding to compare.
    if (QChar::isSurrogate(c)) continue;
    const char32_t folded = QChar::toCaseFolded(c);
    // Only characters that change are encoded here; those folding to themselves are checked among
    // the two-byte ones below.
    if (folded == c) continue;
    ASSERT_EQ(FoldedBytes(Encoded(c)), Encoded(folded)) << std::hex << static_cast<unsigned>(c);
  }
  // Every two-byte character, the cased ones and all the rest.
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      // 0x7F is no trail byte, which leaves 126 lead bytes times 190 trail bytes, 23940
      // characters.
      if (trail == 0x7F) continue;
      const GbkString character{static_cast<char>(lead), static_cast<char>(trail)};
      const std::u32string codePoints = GbkToQString(character).toStdU32String();
      ASSERT_EQ(codePoints.size(), 1u);
      ASSERT_EQ(FoldedBytes(character), Encoded(QChar::toCaseFolded(codePoints[0]))) << std::hex << lead << trail;
    }
  }
}

TEST(CaseFoldingTest, TextsCompareByTheBytesOfTheirFoldedCharacters) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // Simple folding maps one character to one character: ẞ becomes ß but never "ss". So "strasse"
  // stands below "straße": after "stra" the byte of 's' (73) meets the lead byte of ß, which is 81
  // or higher.
  const std::vector<Case> cases = {
      {"ÜMLAUT", "ümlaut", 0}, {"STRAẞE", "straße", 0}, {"\u212Aelvin", "KELVIN", 0}, {"ΣΟΦΌΣ", "σοφός", 0},
      {"Ⅻ", "ⅻ", 0},           {"ＡＢ", "ａｂ", 0},      {"", "", 0},                {"abc", "ABD", -1},
      {"ab", "ABC", -1},       {"a", "", 1},            {"ü", "v", 1},
      // Ü folds to ü (A8 B9); unfolded its bytes (81 30 89 35) would stand below 'ν' (A6 CD).
      {"Ü", "ν", 1},           {"Ü", "ü", 0},           {"Ü", "üb", -1},            {"strasse", "straße", -1},
  };
  // Just the sign of the result is compared, so CompareTextIgnoringCase may return any positive or
  // negative number.
  const auto sign = [](int order) { return (order > 0) - (order < 0); };
  for (const auto& c : cases) {
    const GbkString a = Gbk(c.a);
    const GbkString b = Gbk(c.b);
    EXPECT_EQ(sign(herbdb::CompareTextIgnoringCase(a, b)), c.order) << c.a << " : " << c.b;
    EXPECT_EQ(sign(herbdb::CompareTextIgnoringCase(b, a)), -c.order) << c.b << " : " << c.a;
    EXPECT_EQ(herbdb::TextEqualsIgnoringCase(a, b), c.order == 0) << c.a << " = " << c.b;
  }
}

class CaseFoldingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    jet::Table words{"words", {{"id", jet::ColumnType::Long}, {"t", jet::ColumnType::Text, 40}}, {}};
    // Rows 6 and 8 hold the same text, so an equality must return both, and row 7 extends it, so a
    // match on the beginning alone would be noticed.
    words.rows = {{1, std::string("ümlaut")}, {2, std::string("Straße")}, {3, std::string("ΣΟΦΌΣ")},
                  {4, std::string("kelvin")}, {5, std::string("ⅻ章")},  {6, std::string("麻黄")},
                  {7, std::string("麻黄根")}, {8, std::string("麻黄")}};
    jet::Database database;
    database.tables = {words};
    path_ = WriteDatabase(folder_ / "words.mdb", database);
  }

  std::vector<std::string> Ids(const std::string& condition) {
    Opened o;
    OpenOn(o, path_, "", Gbk("select id from words where " + condition), herbdb::kSourceSql);
    EXPECT_TRUE(o.opened) << condition;
    return FieldOfAllRows(o.recordSet, 0);
  }

  TempFolder folder_;
  GbkString path_;
};

TEST_F(CaseFoldingFileTest, EqualsLikeAndOrderFoldTheSameWay) {
  // The ids stand in the order of the stored rows, as the queries have no "order by". The pair
  // around 'Ü' splits the eight rows: ü is A8 B9, so 麻 (C2 E9) lies above it, while σ (A6 D2) and
  // the ASCII letters s and k lie below.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"t='ÜMLAUT'", {"1"}},      {"t like '%ÜML%'", {"1"}},     {"t like 'ÜMLA_T'", {"1"}},
      {"t='STRAẞE'", {"2"}},      {"t like '%straẞe'", {"2"}},   {"t='STRASSE'", {}},
      {"t like '%σοφός%'", {"3"}}, {"t='\u212AELVIN'", {"4"}},  {"t like '%Ⅻ%'", {"5"}},
      {"t>='Ü'", {"1", "6", "7", "8"}}, {"t<'Ü'", {"2", "3", "4", "5"}},
      // Texts without cased letters are equal only byte for byte, on either side.
      {"t='麻黄'", {"6", "8"}},   {"'麻黄根'=t", {"7"}},         {"t<>'麻黄'", {"1", "2", "3", "4", "5", "7"}},
      {"t='麻'", {}},             {"t=''", {}},
  };
  for (const auto& [condition, ids] : cases) EXPECT_EQ(Ids(condition), ids) << condition;
}

TEST_F(CaseFoldingFileTest, FindNextRecordFoldsAsTheStatementsDo) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"t='ÜMLAUT'", "ümlaut"}, {"t LIKE '*ÜML*'", "ümlaut"}, {"t='STRAẞE'", "Straße"},
      {"t='\u212AELVIN'", "kelvin"}, {"t<='ÜMLAUT'", "ümlaut"}, {"t like '*Ⅻ*'", "ⅻ章"},
  };
  for (const auto& [criterion, text] : cases) {
    Opened o;
    OpenOn(o, path_, "", Gbk("words"), herbdb::kSourceTable);
    // The search has to consider the current record too: 'ümlaut' is the first row, and starting
    // behind it would make t<='ÜMLAUT' stop at 'Straße'.
    herbdb::MoveFirst(o.recordSet);
    EXPECT_TRUE(herbdb::FindNextRecord(o.recordSet, Gbk(criterion), 1)) << criterion;
    EXPECT_EQ(FieldText(o.recordSet, 1), text) << criterion;
  }
}

}  // namespace
}  // namespace quorvel::testing
