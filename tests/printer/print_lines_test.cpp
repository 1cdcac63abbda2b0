/*
 * Checks how a text is cut into print lines, one table row for each combination of CR and LF. CR
 * LF and LF LF count as a single break, while CR CR and LF CR count as two. A text with n breaks
 * gives n + 1 lines, so even an empty text gives one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printer/print_lines.h"
#include "text/gbk.h"

namespace quorvel::printing {
namespace {

struct LineCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};

TEST(SplitPrintLines, FollowsTheLineBreakRule) {
  const std::vector<LineCase> cases = {
      {"empty text is one empty line", "", {""}},
      {"no break", "ab", {"ab"}},
      {"CR LF", "a\r\nb", {"a", "b"}},
      {"lone CR", "a\rb", {"a", "b"}},
      {"lone LF", "a\nb", {"a", "b"}},
      {"LF LF is one break", "a\n\nb", {"a", "b"}},
      {"LF LF LF leaves one empty line", "a\n\n\nb", {"a", "", "b"}},
      {"CR CR leaves an empty line", "a\r\rb", {"a", "", "b"}},
      {"CR LF CR LF leaves an empty line", "a\r\n\r\nb", {"a", "", "b"}},
      {"LF CR is two breaks", "a\n\rb", {"a", "", "b"}},
      {"CR LF LF: the second LF is a break of its own", "a\r\n\nb", {"a", "", "b"}},
      {"trailing break ends with an empty line", "a\r\n", {"a", ""}},
      {"a break alone is two empty lines", "\n", {"", ""}},
      {"paragraph then blank line", "a\r\n\r\n", {"a", "", ""}},
      {"GBK bytes stay whole", Gbk("【药物名称】：麻黄\r\n甘草"), {Gbk("【药物名称】：麻黄"), Gbk("甘草")}},
  };
  for (const LineCase& c : cases) {
    const std::vector<std::string_view> got = SplitPrintLines(c.text);
    // The views are copied into strings so that the whole lists can be compared; c.text stays
    // alive meanwhile.
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.lines) << c.name;
  }
}

}  // namespace
}  // namespace quorvel::printing
