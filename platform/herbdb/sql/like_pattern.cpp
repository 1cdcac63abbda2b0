/*
 * Compiles a LIKE pattern into tokens once and then tests texts against them. The constructor
 * reads the pattern by GBK character, merges adjacent runs and ends with ChooseForm, which picks a
 * substring search where the tokens allow it. Matches follows the chosen form and falls back on
 * TokensMatch, the token-by-token matcher with backtracking. Literals and list bounds are stored
 * folded, so the text has to be folded before it is compared with them.
 */
#include "herbdb/sql/like_pattern.h"

#include <string>

#include "herbdb/jet/case_folding.h"

namespace quorvel::herbdb {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

}  // namespace

// The second byte of a GBK character can equal '[', ']' or '_', so the special characters are
// recognised only in characters of length 1.
LikePattern::LikePattern(std::string_view pattern, Syntax syntax) {
  std::size_t pos = 0;
  while (pos < pattern.size()) {
    const GbkChar c = GbkCharAt(pattern, pos);
    Token token;
    if (c.length == 1 && (c.code == '%' || (syntax == Syntax::kFilter && c.code == '*'))) {
      token.kind = Token::Kind::kAnyRun;
      pos += 1;
      // A run of runs is one run.
      if (!tokens_.empty() && tokens_.back().kind == Token::Kind::kAnyRun) continue;
    } else if (syntax == Syntax::kSql && c.length == 1 && c.code == '_') {
      token.kind = Token::Kind::kAnyChar;
      pos += 1;
    } else if (syntax == Syntax::kSql && c.length == 1 && c.code == '[') {
      // Find the closing bracket by character; without one the bracket is literal.
      std::size_t end = pos + 1;
      GbkChar e = GbkCharAt(pattern, end);
      while (e.length != 0 && !(e.length == 1 && e.code == ']')) {
        end += e.length;
        e = GbkCharAt(pattern, end);
      }
      if (e.length == 0) {
        token.literal = c;
        pos += 1;
      } else {
        std::vector<GbkChar> members;
        for (std::size_t m = pos + 1; m < end;) {
          const GbkChar mc = GbkCharAt(pattern, m);
          members.push_back(mc);
          m += mc.length;
        }
        pos = end + 1;
        if (members.empty()) continue;  // "[]" stands for nothing
        token.kind = Token::Kind::kList;
        std::size_t i = 0;
        // A '!' negates only when something follows it: "[!a]" is any character but a, while "[!]"
        // lists the '!' itself.
        if (members[0].length == 1 && members[0].code == '!' && members.size() > 1) {
          token.negated = true;
          i = 1;
        }
        for (; i < members.size(); ++i) {
          const std::uint32_t low = FoldCase(members[i]).code;
          // A dash makes a range only between two members: "[a-c]" gives one range, "[a-]" lists a
          // and the dash singly.
          if (i + 2 < members.size() && members[i + 1].length == 1 && members[i + 1].code == '-') {
            token.ranges.emplace_back(low, FoldCase(members[i + 2]).code);
            i += 2;
          } else {
            token.ranges.emplace_back(low, low);
          }
        }
      }
    } else {
      token.literal = FoldCase(c);
      pos += c.length;
    }
    tokens_.push_back(std::move(token));
  }
  ChooseForm();
}

// Leaves the form general unless the tokens are a lone run, or literals between two runs. An empty
// pattern has no tokens, stays general and matches only an empty text.
void LikePattern::ChooseForm() {
  const auto isRun = [](const Token& t) { return t.kind == Token::Kind::kAnyRun; };
  if (tokens_.size() == 1 && isRun(tokens_[0])) {
    form_ = Form::kAnything;
    return;
  }
  if (tokens_.size() < 3 || !isRun(tokens_.front()) || !isRun(tokens_.back())) return;
  bool variants = false;
  for (std::size_t i = 1; i + 1 < tokens_.size(); ++i) {
    const GbkChar& c = tokens_[i].literal;
    // A byte that forms no character compares as itself, not as bytes of the text.
    if (tokens_[i].kind != Token::Kind::kLiteral || (c.length == 1 && c.code >= 0x80)) {
      // Drops the bytes gathered so far, since literal_ belongs to the contains forms alone.
      literal_.clear();
      return;
    }
    AppendChar(literal_, c);
    variants = variants || HasCaseVariants(c);
  }
  form_ = variants ? Form::kContainsFolded : Form::kContains;
}

// Takes the text's character already folded. A run is not matched here, because TokensMatch
// handles it before calling.
bool LikePattern::TokenMatches(const Token& token, std::uint32_t folded) {
  switch (token.kind) {
    case Token::Kind::kLiteral:
      return token.literal.code == folded;
    case Token::Kind::kAnyChar:
      return true;
    case Token::Kind::kList: {
      bool inList = false;
      for (const auto& [low, high] : token.ranges) {
        if (folded >= low && folded <= high) {
          inList = true;
          break;
        }
      }
      // For "[!a]" and the character b, inList is false and negated true, so the token matches.
      return inList != token.negated;
    }
    case Token::Kind::kAnyRun:
      return false;
  }
  return false;
}

bool LikePattern::Matches(std::string_view text) const {
  switch (form_) {
    case Form::kAnything:
      return true;
    case Form::kContains:
      return ContainsAtCharStart(text, literal_);
    case Form::kContainsFolded: {
      // One buffer per thread spares an allocation per text and lets threads share a pattern. The
      // folded view may lie in it, so it is used up before the next call.
      thread_local std::string buffer;
      const std::optional<std::string_view> folded = FoldedText(text, buffer);
      return folded ? ContainsAtCharStart(*folded, literal_) : TokensMatch(text);
    }
    case Form::kGeneral:
      break;
  }
  return TokensMatch(text);
}

bool LikePattern::TokensMatch(std::string_view text) const {
  // Every token but a run takes one character, so backtracking to the last run is enough.
  std::size_t t = 0;
  // With "%ab" on "aab", the first a matches but the second is no b. The run then swallows one
  // character, and matching restarts at the second a and succeeds.
  std::size_t p = 0;
  std::size_t runToken = kNone;
  std::size_t runText = 0;
  const std::size_t n = tokens_.size();
  while (t < text.size()) {
    if (p < n && tokens_[p].kind == Token::Kind::kAnyRun) {
      runToken = p++;
      runText = t;
      continue;
    }
    const GbkChar c = GbkCharAt(text, t);
    if (p < n && TokenMatches(tokens_[p], FoldCase(c).code)) {
      ++p;
      t += c.length;
      continue;
    }
    if (runToken == kNone) return false;
    p = runToken + 1;
    // Steps by a whole character, so that a restart never begins inside one.
    runText += GbkCharAt(text, runText).length;
    t = runText;
  }
  while (p < n && tokens_[p].kind == Token::Kind::kAnyRun) ++p;
  // The text is used up, so tokens other than trailing runs would have nothing left to match.
  return p == n;
}

}  // namespace quorvel::herbdb
