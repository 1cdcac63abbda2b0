// LIKE patterns on GBK text: % _ and [ ] lists, letter case ignored, and two-byte
// characters whose second byte looks like '_', '[', ']' or a letter kept whole.
#include <gtest/gtest.h>

#include "herbdb/sql/like_pattern.h"
#include "text/gbk.h"

namespace quorvel::herbdb {
namespace {

struct LikeCase {
  const char* pattern;
  const char* text;
  bool matches;
};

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
  for (const auto& c : cases) {
    const LikePattern pattern(Gbk(c.pattern), LikePattern::Syntax::kSql);
    EXPECT_EQ(pattern.Matches(Gbk(c.text)), c.matches) << c.pattern << " ~ " << c.text;
  }
}

TEST(LikePatternTest, FindCriteriaTakeStarOrPercentAndNothingElse) {
  const std::vector<LikeCase> cases = {
      {"麻*", "麻黄", true}, {"*黄", "麻黄", true}, {"麻%", "麻黄", true},
      {"a_b", "a_b", true}, {"a_b", "axb", false}, {"[a]", "[a]", true},
  };
  for (const auto& c : cases) {
    const LikePattern pattern(Gbk(c.pattern), LikePattern::Syntax::kFilter);
    EXPECT_EQ(pattern.Matches(Gbk(c.text)), c.matches) << c.pattern << " ~ " << c.text;
  }
}

}  // namespace
}  // namespace quorvel::herbdb
