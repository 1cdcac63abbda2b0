/*
 * A recursive-descent parser that builds the statement's tree from the token list. Or, And, Not,
 * Predicate, Concat and Primary call one another in that order, from the loosest binding to the
 * tightest, and a parenthesis in Primary starts again at Or. They share one position in the
 * tokens, which only moves forward. An error is thrown as SyntaxError from wherever it is found
 * and caught in ParseSelect or ParseCondition, so a half-built tree is never returned. Names are
 * not checked against a table here.
 */
#include "herbdb/sql/sql_parser.h"

#include <algorithm>

#include "herbdb/sql/error_messages.h"

namespace quorvel::herbdb {

namespace {

// Thrown inside the parser; the caller turns it into the database's description.
struct SyntaxError {
  GbkString message;
};

// These words cannot be bare names, or the FROM in "SELECT a FROM t" could be read as one. In
// brackets they can, since IsKeyword accepts bare names only.
bool IsReserved(const SqlToken& t) {
  static constexpr std::string_view kWords[] = {"select", "from", "where", "as", "and", "or", "not", "like", "is", "null"};
  for (const auto w : kWords) {
    if (t.IsKeyword(w)) return true;
  }
  return false;
}

bool IsNameToken(const SqlToken& t) {
  return (t.kind == SqlToken::Kind::kName && !IsReserved(t)) || t.kind == SqlToken::Kind::kBracketName;
}

class Parser {
 public:
  // Keeps a view of the text, so the caller's text must outlive the parser.
  explicit Parser(std::string_view sql) : sql_(sql), tokens_(TokenizeSql(sql)) {}

  std::unique_ptr<SelectStatement> Statement() {
    auto statement = std::make_unique<SelectStatement>();
    if (!Peek().IsKeyword("select")) Fail(messages::InvalidStatement(), Peek());
    Next();
    while (true) {
      statement->items.push_back(Item());
      if (!Peek().IsSymbol(",")) break;
      Next();
    }
    // Anything else after the last item ends up here, such as the b in "SELECT a b FROM t".
    if (!Peek().IsKeyword("from")) FailInSelect();
    Next();
    if (!IsNameToken(Peek())) Fail(messages::FromSyntax(), Peek());
    statement->table = Next().text;
    if (Peek().IsKeyword("where")) {
      Next();
      // Set before the condition is read, so that an error inside it quotes the condition from its
      // start.
      whereBegin_ = Peek().begin;
      inWhere_ = true;
      statement->where = Or();
      if (!AtEndOfStatement()) Fail(messages::ExpressionSyntax(WhereText()), Peek());
    } else if (!AtEndOfStatement()) {
      Fail(messages::FromSyntax(), Peek());
    }
    return statement;
  }

  // Reads a condition standing alone, where even a final semicolon is refused. The message may be
  // empty because ParseCondition drops it.
  std::unique_ptr<Expr> Condition() {
    auto expr = Or();
    if (Peek().kind != SqlToken::Kind::kEnd) Fail({}, Peek());
    return expr;
  }

  // A bad token replaces the caller's message, so an unclosed quote or bracket is reported as such
  // whichever rule came upon it.
  [[noreturn]] void Fail(GbkString message, const SqlToken& at) {
    if (at.kind == SqlToken::Kind::kBadString) message = messages::StringSyntax(ExpressionText(at));
    if (at.kind == SqlToken::Kind::kBadBracket) message = messages::BracketSyntax(sql_.substr(at.begin, at.end - at.begin));
    throw SyntaxError{std::move(message)};
  }

 private:
  const SqlToken& Peek() const { return tokens_[index_]; }
  // Never moves past the last token, so Peek is valid at the end too. The token list does not
  // change after construction, so the returned reference stays good after further steps.
  const SqlToken& Next() {
    const SqlToken& t = tokens_[index_];
    if (t.kind != SqlToken::Kind::kEnd && index_ + 1 < tokens_.size()) ++index_;
    return t;
  }

  // A statement may end with one semicolon.
  bool AtEndOfStatement() {
    if (Peek().IsSymbol(";")) {
      Next();
      if (Peek().kind != SqlToken::Kind::kEnd) Fail(messages::TrailingCharacters(), Peek());
      return true;
    }
    return Peek().kind == SqlToken::Kind::kEnd;
  }

  // Leaves out trailing spaces and semicolons: for "WHERE a = ;" the description quotes "a =".
  std::string_view WhereText() const {
    std::size_t end = sql_.size();
    while (end > whereBegin_ && (sql_[end - 1] == ' ' || sql_[end - 1] == ';')) --end;
    return sql_.substr(whereBegin_, end - whereBegin_);
  }

  // The expression being read, for the error description.
  std::string_view ExpressionText(const SqlToken& at) const {
    if (inWhere_) return WhereText();
    // Keeps the end from falling before the item's start, where the subtraction below would wrap
    // around.
    const std::size_t end = at.end > itemBegin_ ? at.end : itemBegin_;
    return sql_.substr(itemBegin_, end - itemBegin_);
  }

  [[noreturn]] void FailInSelect() { Fail(messages::SelectSyntax(), Peek()); }

  [[noreturn]] void FailInExpression(const SqlToken& at) { Fail(messages::ExpressionSyntax(ExpressionText(at)), at); }

  SelectItem Item() {
    SelectItem item;
    itemBegin_ = Peek().begin;
    if (Peek().IsSymbol("*")) {
      Next();
      item.star = true;
      return item;
    }
    // An empty item, as in "SELECT FROM t" or "a,,b", is reported as an error of the SELECT list
    // rather than of an expression.
    if (Peek().IsKeyword("from") || Peek().kind == SqlToken::Kind::kEnd || Peek().IsSymbol(",")) FailInSelect();
    // An item is read at the level of &, so a comparison in the list has to stand in parentheses.
    item.expr = Concat();
    if (Peek().IsKeyword("as")) {
      Next();
      const SqlToken& alias = Peek();
      if (alias.kind == SqlToken::Kind::kString) {
        // Jet keeps a quoted alias as written, quotes and all.
        item.alias = std::string(sql_.substr(alias.begin, alias.end - alias.begin));
      } else if (IsNameToken(alias)) {
        item.alias = alias.text;
      } else {
        FailInSelect();
      }
      Next();
      item.aliased = true;
    }
    return item;
  }

  // Chains are built by loops and grow to the left without nesting calls, so DepthGuard does not
  // see them. The height limit bounds them instead: a AND b AND c has height 3, and a chain of
  // 1001 simple operands is refused.
  std::unique_ptr<Expr> Binary(Expr::Kind kind, std::unique_ptr<Expr> left, std::unique_ptr<Expr> right) {
    auto e = std::make_unique<Expr>();
    e->kind = kind;
    // The heights and the span are read before the children are moved away.
    e->height = std::max(left->height, right->height) + 1;
    if (e->height > kMaxHeight) FailInExpression(Peek());
    e->begin = left->begin;
    e->end = right->end;
    e->left = std::move(left);
    e->right = std::move(right);
    return e;
  }

  // Nesting deeper than any real statement is refused rather than run off the stack.
  struct DepthGuard {
    Parser& parser;
    explicit DepthGuard(Parser& p) : parser(p) {
      // When this throws, the destructor does not run and depth_ stays one too high, which does
      // not matter because the exception ends the parse.
      if (++parser.depth_ > kMaxDepth) parser.FailInExpression(parser.Peek());
    }
    ~DepthGuard() { --parser.depth_; }
  };
  // Each pair of parentheses and each NOT takes one level, on top of the one for the outermost Or.
  static constexpr int kMaxDepth = 200;
  static constexpr int kMaxHeight = 1000;

  std::unique_ptr<Expr> Or() {
    const DepthGuard guard(*this);
    auto left = And();
    while (Peek().IsKeyword("or")) {
      Next();
      left = Binary(Expr::Kind::kOr, std::move(left), And());
    }
    return left;
  }

  // AND binds tighter than OR, so a OR b AND c reads as a OR (b AND c).
  std::unique_ptr<Expr> And() {
    auto left = Not();
    while (Peek().IsKeyword("and")) {
      Next();
      left = Binary(Expr::Kind::kAnd, std::move(left), Not());
    }
    return left;
  }

  // NOT takes a whole predicate, so NOT a = 1 means NOT (a = 1). It calls itself for NOT NOT a,
  // hence the guard.
  std::unique_ptr<Expr> Not() {
    if (Peek().IsKeyword("not")) {
      const DepthGuard guard(*this);
      const std::size_t begin = Next().begin;
      auto e = std::make_unique<Expr>();
      e->kind = Expr::Kind::kNot;
      e->left = Not();
      e->height = e->left->height + 1;
      e->begin = begin;
      e->end = e->left->end;
      return e;
    }
    return Predicate();
  }

  // Reads at most one comparison. In a = b = c the second "=" is left to the caller, which refuses
  // it.
  std::unique_ptr<Expr> Predicate() {
    auto left = Concat();
    const SqlToken& t = Peek();
    static constexpr std::pair<std::string_view, CompareOp> kOps[] = {
        {"=", CompareOp::kEqual},       {"<>", CompareOp::kNotEqual},        {"<", CompareOp::kLess},
        {">", CompareOp::kGreater},     {"<=", CompareOp::kLessOrEqual},     {">=", CompareOp::kGreaterOrEqual}};
    for (const auto& [symbol, op] : kOps) {
      if (t.IsSymbol(symbol)) {
        Next();
        // The right side is a whole concatenation, so 名称 = 'a' & 'b' compares with the joined
        // text.
        auto e = Binary(Expr::Kind::kCompare, std::move(left), Concat());
        e->op = op;
        return e;
      }
    }
    bool negated = false;
    if (t.IsKeyword("not")) {
      Next();
      negated = true;
      // A NOT after a value can only introduce LIKE; the NOT of IS NOT NULL comes after IS and is
      // handled below.
      if (!Peek().IsKeyword("like")) FailInExpression(Peek());
    }
    if (Peek().IsKeyword("like")) {
      Next();
      auto e = Binary(Expr::Kind::kLike, std::move(left), Concat());
      e->negated = negated;
      return e;
    }
    if (Peek().IsKeyword("is")) {
      Next();
      auto e = std::make_unique<Expr>();
      e->kind = Expr::Kind::kIsNull;
      if (Peek().IsKeyword("not")) {
        Next();
        e->negated = true;
      }
      if (!Peek().IsKeyword("null")) FailInExpression(Peek());
      e->begin = left->begin;
      e->end = Next().end;
      e->left = std::move(left);
      return e;
    }
    // A value without a comparison is passed up as it is, which lets parentheses hold a plain
    // value, as in (a & b) & c.
    return left;
  }

  std::unique_ptr<Expr> Concat() {
    auto left = Primary();
    while (Peek().IsSymbol("&")) {
      Next();
      left = Binary(Expr::Kind::kConcat, std::move(left), Primary());
    }
    return left;
  }

  std::unique_ptr<Expr> Primary() {
    const SqlToken& t = Peek();
    auto e = std::make_unique<Expr>();
    e->begin = t.begin;
    e->end = t.end;
    if (t.IsSymbol("(")) {
      Next();
      auto inner = Or();
      if (!Peek().IsSymbol(")")) FailInExpression(Peek());
      // Widens the span to take in the parentheses; the node made above is dropped, as they need
      // none of their own.
      inner->begin = e->begin;
      inner->end = Next().end;
      return inner;
    }
    if (t.kind == SqlToken::Kind::kString) {
      e->kind = Expr::Kind::kLiteral;
      e->literal = Value::Text(Next().text);
      return e;
    }
    // A sign is never the last token, since the list ends with the end token or a bad one, so
    // looking one further stays in range.
    if (t.kind == SqlToken::Kind::kNumber || ((t.IsSymbol("-") || t.IsSymbol("+")) && tokens_[index_ + 1].kind == SqlToken::Kind::kNumber)) {
      double sign = 1;
      if (t.kind == SqlToken::Kind::kSymbol) {
        sign = t.text == "-" ? -1 : 1;
        Next();
      }
      const SqlToken& n = Next();
      e->kind = Expr::Kind::kLiteral;
      e->end = n.end;
      // The lexer judges the digits without their sign, so -5 becomes a 32-bit integer but
      // -2147483648 a double.
      e->literal = n.integral ? Value::Integer(ValueType::kInt32, static_cast<std::int64_t>(sign * n.number))
                              : Value::Real(ValueType::kDouble, sign * n.number);
      return e;
    }
    if (t.IsKeyword("null")) {
      Next();
      e->kind = Expr::Kind::kNull;
      return e;
    }
    if (IsNameToken(t)) {
      e->kind = Expr::Kind::kColumn;
      e->name = Next().text;
      // In t.名称 the first name turns out to be the qualifier. A point with no name after it is
      // left to the caller.
      if (Peek().IsSymbol(".") && IsNameToken(tokens_[index_ + 1])) {
        Next();
        e->qualifier = std::move(e->name);
        e->end = Peek().end;
        e->name = Next().text;
      }
      return e;
    }
    FailInExpression(t);
  }

  std::string_view sql_;
  std::vector<SqlToken> tokens_;
  std::size_t index_ = 0;
  std::size_t itemBegin_ = 0;
  std::size_t whereBegin_ = 0;
  bool inWhere_ = false;
  int depth_ = 0;
};

}  // namespace

// On a syntax error the assignment never happens, so the statement stays null and the error holds
// the description.
ParsedStatement ParseSelect(std::string_view sql) {
  ParsedStatement result;
  try {
    Parser parser(sql);
    result.statement = parser.Statement();
  } catch (const SyntaxError& e) {
    result.error = e.message;
  }
  return result;
}

// Gives null for a text that is no condition; why it failed is not passed on.
std::unique_ptr<Expr> ParseCondition(std::string_view text) {
  try {
    Parser parser(text);
    return parser.Condition();
  } catch (const SyntaxError&) {
    return nullptr;
  }
}

}  // namespace quorvel::herbdb
