#pragma once

// Splits Jet SQL (GBK bytes) into tokens. Names may be bare (letters, digits, '_' and any
// non-ASCII characters, Chinese included) or in brackets; texts are in single or double
// quotes, a doubled quote standing for one.

#include <cstddef>
#include <string_view>
#include <vector>

#include "text/gbk.h"

namespace quorvel::herbdb {

struct SqlToken {
  enum class Kind {
    kEnd,
    kName,         // bare name; `text` is the name
    kBracketName,  // [name]; `text` is the name inside
    kString,       // 'text' or "text"; `text` is the value
    kNumber,       // `number`, `integral` when written without point or exponent
    kSymbol,       // = <> < > <= >= & ( ) , * . ; - +
    kBadString,    // a quote without its end
    kBadBracket,   // a bracket without its end
    kBadChar,      // a character that starts no token
  };
  Kind kind = Kind::kEnd;
  GbkString text;
  double number = 0;
  bool integral = false;
  std::size_t begin = 0;  // byte span in the statement
  std::size_t end = 0;

  bool Is(Kind k, std::string_view t) const { return kind == k && text == t; }
  bool IsSymbol(std::string_view t) const { return Is(Kind::kSymbol, t); }
  // A bare name that spells the keyword, in any letter case.
  bool IsKeyword(std::string_view keyword) const;
};

// Tokens up to the end (a kEnd token last) or up to the first bad one (then last).
std::vector<SqlToken> TokenizeSql(std::string_view sql);

}  // namespace quorvel::herbdb
