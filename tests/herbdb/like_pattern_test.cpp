// LIKE patterns on GBK text: % _ and [ ] lists, letter case ignored by Unicode's simple case
// folding, and two-byte characters whose second byte looks like '_', '[', ']' or a letter
// kept whole, in the general matcher and in the substring search of %literal%.
#include <gtest/gtest.h>

#include <QChar>
#include <QString>
#include <random>

#include "herbdb/sql/like_pattern.h"
#include "text/gbk.h"

namespace quorvel::herbdb {
namespace {

struct LikeCase {
  const char* pattern;
  const char* text;
  bool matches;
};

// Cases written in UTF-8, matched as GBK.
void ExpectMatches(const std::vector<LikeCase>& cases, LikePattern::Syntax syntax) {
  for (const auto& c : cases) {
    const LikePattern pattern(Gbk(c.pattern), syntax);
    EXPECT_EQ(pattern.Matches(Gbk(c.text)), c.matches) << c.pattern << " ~ " << c.text;
  }
}

TEST(LikePatternTest, SqlWildcardsAndLists) {
  const std::vector<LikeCase> cases = {
      {"%%", "", true},           {"%", "任何", true},        {"", "", true},            {"", "a", false},
      {"麻%", "麻黄", true},       {"%黄", "麻黄", true},       {"%黄", "黄芪", false},     {"%a%b", "xxaxxb", true},
      {"%a%b", "xxbxxa", false},  {"_黄", "麻黄", true},       {"__", "沖", false},       {"_", "沖", true},
      {"a_c", "a沖c", true},       {"沖", "沘", false},         {"沖%", "沖和", true},      {"[沖沘]", "沘", true},
      {"[!沖]", "沖", false},      {"[!沖]", "沘", true},       {"[a-c]x", "Bx", true},    {"[a-c]x", "dx", false},
      {"擺%", "擺子", true},        {"%揮", "指揮", true},       {"[揮]", "揮", true},       {"[擺]", "擺", true},
      {"a[b", "a[b", true},       {"a[]b", "ab", true},       {"%[%]%", "50%", true},    {"100[_]", "100_", true},
      {"100[_]", "1000", false},  {"ｆ%", "Ｆ值", true},        {"ABC", "abc", true},      {"丄", "乤", false},
      {"a b", "ab", false},       {"%发汗%", "能发汗散寒", true}, {"%''%", "'", false},
  };
  ExpectMatches(cases, LikePattern::Syntax::kSql);
}

TEST(LikePatternTest, LetterCaseFoldsByUnicodeWhateverTheLengthOfTheCharacters) {
  const std::vector<LikeCase> cases = {
      // Ü is four bytes in GB18030, ü two; Ⅻ two, ⅻ four; the Kelvin sign folds to one byte.
      {"%ümlaut%", "ÜMLAUT", true},   {"%ÜMLAUT%", "ümlaut", true},  {"ÜMLAUT", "ümlaut", true},
      {"ümla_t", "ÜMLAUT", true},     {"%Ü%", "u", false},            {"%Ⅻ%", "第ⅻ章", true},
      {"%ⅻ章", "第Ⅻ章", true},        {"%k%", "K", true},         {"K_", "Kx", true},
      {"%σοφός%", "ΣΟΦΌΣ", true},     {"%ς%", "Σ", true},              {"%straẞe%", "STRASSE", false},
      {"%straẞe%", "Straße", true},   {"%ꭰ%", "Ꭰ", true},              {"%𐐨%", "𐐀", true},
      {"[ü]%", "Über", true},         {"[!Ü]%", "über", false},       {"%ＡＢ%", "ａｂ", true},
  };
  ExpectMatches(cases, LikePattern::Syntax::kSql);
}

TEST(LikePatternTest, BytesThatFormNoCharacterCompareAsThemselves) {
  // Written as GBK bytes: 0x80 and 0xFF start no character, 0x81 0x30 starts no four-byte
  // one before 0xA2 0xFC (Ⅻ), and 0x81 0x41 is the one character 丄.
  const std::vector<LikeCase> cases = {
      {"%ABC%", "\x80" "abc", true},         {"%abc%", "abc\x81", true},       {"%\xC8\xC8%", "\xFF\xC8\xC8", true},
      {"%BC%", "\x81" "ABC", true},       {"%ABC%", "\x81" "ABC", false},   {"%\x81%", "\x81 ", true},
      {"%\x81%", "\x81" "A", false},     {"%\x81 %", "x\x81 ", true},      {"%\xC8\xC8%", "\x81" "0\xC8\xC8", true},
      // Folded, Ⅻ becomes four bytes that would join 0x81 0x30 into another character.
      {"%\x81\x36\xC5\x31%", "\x81" "0\xA2\xFC", true},
      {"%0\x81\x36\xC5\x31%", "\x81" "0\xA2\xFC", true},
  };
  for (const auto& c : cases) {
    const LikePattern pattern(c.pattern, LikePattern::Syntax::kSql);
    EXPECT_EQ(pattern.Matches(c.text), c.matches) << GbkToUtf8(c.pattern) << " ~ " << GbkToUtf8(c.text);
  }
}

// The text's code points with letter case removed.
std::u32string Folded(const std::string& utf8) {
  std::u32string out;
  for (const char32_t c : QString::fromStdString(utf8).toStdU32String()) out.push_back(QChar::toCaseFolded(c));
  return out;
}

// LIKE with % and _ worked out on code points, where no character can be split.
bool ReferenceLike(const std::u32string& p, std::size_t i, const std::u32string& t, std::size_t j) {
  if (i == p.size()) return j == t.size();
  if (p[i] == U'%') return ReferenceLike(p, i + 1, t, j) || (j < t.size() && ReferenceLike(p, i, t, j + 1));
  return j < t.size() && (p[i] == U'_' || p[i] == t[j]) && ReferenceLike(p, i + 1, t, j + 1);
}

TEST(LikePatternTest, EveryFormAgreesWithMatchingCodePoints) {
  // Characters whose bytes overlap: 清 C7E5 热 C8C8 beside 伹 81C7, 迦 E5C8, 取 C8A1; 丄 8141
  // and 乤 8161 end in 'A' and 'a', 並 814B and 乲 816B in 'K' and 'k', 丂 8140 in '@'; and
  // letters whose folded forms differ in length.
  const std::vector<std::string> alphabet = {
      "a", "A", "k", "K", "s", "S", "@", "0", " ",  "清", "热", "迦", "伹", "取", "丄", "乤", "並", "乲", "丂",
      "ü", "Ü", "ß", "ẞ", "K", "ſ", "Σ", "σ", "ς", "Ⅻ", "ⅻ", "Ａ", "ａ", "ꭰ", "Ꭰ", "𐐀", "𐐨",
  };
  std::mt19937 random(20240101);
  const auto pick = [&](int count, bool wildcards) {
    std::string out;
    for (int i = 0; i < count; ++i) {
      const auto k = random() % (alphabet.size() + (wildcards ? 4 : 0));
      out += k < alphabet.size() ? alphabet[k] : (k % 2 == 0 ? "%" : "_");
    }
    return out;
  };
  int matched = 0;
  for (int round = 0; round < 4000; ++round) {
    const std::string text = pick(static_cast<int>(random() % 40), false);
    const std::string needle = pick(1 + static_cast<int>(random() % 3), round % 4 == 0);
    const std::string pattern = round % 8 == 1 ? needle + "%" : "%" + needle + "%";
    const bool expected = ReferenceLike(Folded(pattern), 0, Folded(text), 0);
    matched += expected ? 1 : 0;
    ASSERT_EQ(LikePattern(Gbk(pattern), LikePattern::Syntax::kSql).Matches(Gbk(text)), expected)
        << pattern << " ~ " << text;
  }
  // Enough of both outcomes to mean something.
  EXPECT_GT(matched, 200);
  EXPECT_LT(matched, 3600);
}

TEST(LikePatternTest, FindCriteriaTakeStarOrPercentAndNothingElse) {
  const std::vector<LikeCase> cases = {
      {"麻*", "麻黄", true}, {"*黄", "麻黄", true}, {"麻%", "麻黄", true},
      {"a_b", "a_b", true}, {"a_b", "axb", false}, {"[a]", "[a]", true},
  };
  ExpectMatches(cases, LikePattern::Syntax::kFilter);
}

}  // namespace
}  // namespace quorvel::herbdb
