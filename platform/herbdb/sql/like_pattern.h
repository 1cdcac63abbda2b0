#pragma once

// LIKE patterns on GBK text, ignoring letter case. A pattern that asks only whether the text
// contains a literal (%literal%) is found by a substring search on whole characters; every
// other pattern is matched character by character.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "herbdb/jet/gbk_chars.h"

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
    GbkChar literal;       // folded
    bool negated = false;  // for a list
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;  // folded codes, inclusive
  };

  enum class Form {
    kGeneral,         // matched token by token
    kAnything,        // % alone
    kContains,        // %literal% whose characters have no case variants: found in the text
    kContainsFolded,  // %literal% with case variants: found in the folded text
  };

  static bool TokenMatches(const Token& token, std::uint32_t folded);
  bool TokensMatch(std::string_view text) const;
  void ChooseForm();

  std::vector<Token> tokens_;
  Form form_ = Form::kGeneral;
  std::string literal_;  // for the contains forms: the literal's folded bytes
};

}  // namespace quorvel::herbdb
