/*
 * Cuts a statement into tokens in one pass, choosing the kind of each token by its first
 * character. Every token records the bytes it spans, which the parser uses to quote the statement
 * in error descriptions. Quotes and symbols are compared as bytes, while names and brackets are
 * read by GBK character. The list ends with the end token or the first bad one, so it is never
 * empty.
 */
#include "herbdb/sql/sql_lexer.h"

#include <charconv>

#include "herbdb/jet/gbk_chars.h"

namespace quorvel::herbdb {

namespace {

// Plain range tests, because GBK bytes from 0x80 up can be negative as char, which the <cctype>
// functions do not accept.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Only bare names qualify, so [select] in brackets can name a column. Case is ignored for ASCII
// letters alone.
bool SqlToken::IsKeyword(std::string_view keyword) const {
  if (kind != Kind::kName || text.size() != keyword.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (LowerAscii(text[i]) != LowerAscii(keyword[i])) return false;
  }
  return true;
}

std::vector<SqlToken> TokenizeSql(std::string_view sql) {
  std::vector<SqlToken> tokens;
  std::size_t pos = 0;
  while (true) {
    while (pos < sql.size() && IsBlank(sql[pos])) ++pos;
    SqlToken token;
    token.begin = pos;
    if (pos >= sql.size()) {
      // The end token has an empty span at the end of the text, so positions taken from it stay
      // valid.
      token.end = pos;
      tokens.push_back(std::move(token));
      return tokens;
    }
    const char c = sql[pos];
    const GbkChar first = GbkCharAt(sql, pos);
    if (c == '\'' || c == '"') {
      // The quote byte never stands inside a GBK character, so bytes will do here.
      std::size_t p = pos + 1;
      bool closed = false;
      while (p < sql.size()) {
        if (sql[p] == c) {
          // 'a''b' gives a'b. The other kind of quote is ordinary text, as in "it's".
          if (p + 1 < sql.size() && sql[p + 1] == c) {
            token.text.push_back(c);
            p += 2;
            continue;
          }
          closed = true;
          ++p;
          break;
        }
        token.text.push_back(sql[p]);
        ++p;
      }
      token.kind = closed ? SqlToken::Kind::kString : SqlToken::Kind::kBadString;
      pos = p;
    } else if (c == '[') {
      std::size_t p = pos + 1;
      bool closed = false;
      while (p < sql.size()) {
        // Reads by character because the second byte of a GBK character can equal ']', which would
        // end the name too early.
        const GbkChar ch = GbkCharAt(sql, p);
        if (ch.length == 1 && ch.code == ']') {
          closed = true;
          ++p;
          break;
        }
        token.text.append(sql.substr(p, ch.length));
        p += ch.length;
      }
      token.kind = closed ? SqlToken::Kind::kBracketName : SqlToken::Kind::kBadBracket;
      // A point starts a number only before a digit: ".5" is a number, while the point in t.名称 is
      // a symbol.
      pos = p;
    } else if (IsDigit(c) || (c == '.' && pos + 1 < sql.size() && IsDigit(sql[pos + 1]))) {
      std::size_t p = pos;
      bool integral = true;
      while (p < sql.size() && IsDigit(sql[p])) ++p;
      if (p < sql.size() && sql[p] == '.') {
        integral = false;
        ++p;
        while (p < sql.size() && IsDigit(sql[p])) ++p;
      }
      if (p < sql.size() && (sql[p] == 'e' || sql[p] == 'E')) {
        // Looks ahead with q, so an e without digits is not taken: "2e" gives the number 2 and
        // then the name e.
        std::size_t q = p + 1;
        if (q < sql.size() && (sql[q] == '+' || sql[q] == '-')) ++q;
        if (q < sql.size() && IsDigit(sql[q])) {
          integral = false;
          p = q;
          while (p < sql.size() && IsDigit(sql[p])) ++p;
        }
      }
      token.kind = SqlToken::Kind::kNumber;
      token.text = std::string(sql.substr(pos, p - pos));
      const auto result = std::from_chars(token.text.data(), token.text.data() + token.text.size(), token.number);
      if (result.ec != std::errc()) token.number = 0;
      // 2147483647 is the largest 32-bit integer; 2147483648 and above count as not integral and
      // become doubles in the parser.
      token.integral = integral && token.number <= 2147483647.0;
      pos = p;
    } else if (IsNameStart(first)) {
      std::size_t p = pos;
      GbkChar ch = first;
      while (IsNamePart(ch)) {
        p += ch.length;
        ch = GbkCharAt(sql, p);
      }
      token.kind = SqlToken::Kind::kName;
      token.text = std::string(sql.substr(pos, p - pos));
      pos = p;
    } else {
      // The two-character symbols are tried first, or "<=" would split into "<" and "=".
      static constexpr std::string_view kTwo[] = {"<>", "<=", ">="};
      static constexpr std::string_view kOne = "=<>&(),*.;-+";
      token.kind = SqlToken::Kind::kSymbol;
      const std::string_view two = sql.substr(pos, 2);
      bool matched = false;
      for (const auto s : kTwo) {
        if (two == s) {
          token.text = std::string(s);
          pos += 2;
          matched = true;
          break;
        }
      }
      if (!matched && kOne.find(c) != std::string_view::npos) {
        token.text = std::string(1, c);
        pos += 1;
        matched = true;
      }
      if (!matched) {
        token.kind = SqlToken::Kind::kBadChar;
        // Passes the whole character, so the span does not cut a two-byte one in half.
        pos += first.length;
      }
    }
    token.end = pos;
    const bool bad = token.kind == SqlToken::Kind::kBadString || token.kind == SqlToken::Kind::kBadBracket ||
                     token.kind == SqlToken::Kind::kBadChar;
    tokens.push_back(std::move(token));
    if (bad) return tokens;
  }
}

}  // namespace quorvel::herbdb
