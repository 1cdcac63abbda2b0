#pragma once

// LIKE patterns, matched character by character on GBK text, ignoring letter case.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel::herbdb {

class LikePattern {
 public:
  enum class Syntax {
    kSql,     // % any run, _ one character, [abc] [a-z] [!abc] character lists
    kFilter,  // a record-set find: * or % any run, everything else literal
  };

  LikePattern() = default;
  LikePattern(std::string_view pattern, Syntax syntax);

  bool Matches(std::string_view text) const;

 private:
  struct Token {
    enum class Kind { kLiteral, kAnyChar, kAnyRun, kList } kind = Kind::kLiteral;
    std::uint32_t code = 0;  // folded, for a literal
    bool negated = false;    // for a list
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;  // folded, inclusive
  };

  static bool TokenMatches(const Token& token, std::uint32_t folded);

  std::vector<Token> tokens_;
  bool matchesAll_ = false;
};

}  // namespace quorvel::herbdb
