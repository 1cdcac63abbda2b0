/*
 * Works on one expression tree in stages. Binding writes column indexes, value classes, ready-made
 * patterns and the byte-equality flag into the nodes; kept memo texts may then be attached;
 * evaluation reads all this for one row and leaves the tree unchanged. Binding must come first,
 * because evaluation uses the column index without checking it. Values come back as references,
 * conditions as three-valued truths in which a null operand usually gives unknown.
 */
#include "herbdb/sql/expression_eval.h"

#include "herbdb/jet/case_folding.h"
#include "herbdb/jet/gbk_chars.h"
#include "herbdb/sql/error_messages.h"

namespace quorvel::herbdb {

namespace {

[[noreturn]] void Mismatch() { throw QueryError{messages::TypeMismatch()}; }

// A text literal no character of which has case variants: a text that equals it ignoring
// case holds the same characters, so the same bytes.
bool CaselessTextLiteral(const Expr& expr) {
  if (expr.kind != Expr::Kind::kLiteral || expr.literal.type != ValueType::kText) return false;
  const std::string_view text = expr.literal.text;
  for (std::size_t pos = 0; pos < text.size();) {
    const GbkChar c = GbkCharAt(text, pos);
    if (HasCaseVariants(c)) return false;
    // Steps by whole characters, since the second byte of a GBK character can have the value of an
    // ASCII letter and would be taken for one.
    pos += c.length;
  }
  return true;
}

// Null passes because it fits beside either class; binary and unshowable values have no number or
// text to work with.
bool Shows(ValueClass c) { return c == ValueClass::kNumber || c == ValueClass::kText || c == ValueClass::kNull; }

Truth Not(Truth t) {
  // Unknown stays unknown, so putting NOT before a condition on a null does not make it true.
  if (t == Truth::kUnknown) return t;
  return t == Truth::kTrue ? Truth::kFalse : Truth::kTrue;
}

Truth FromBool(bool b) { return b ? Truth::kTrue : Truth::kFalse; }

}  // namespace

void BindExpression(Expr& expr, const Table& table) {
  // Cleared first because BindCondition also comes here for a bare value and then returns without
  // setting the flag.
  expr.condition = false;
  switch (expr.kind) {
    case Expr::Kind::kColumn: {
      // An unknown name is a parameter to Jet, and no value is given for it.
      if (!expr.qualifier.empty() && !TextEqualsIgnoringCase(expr.qualifier, table.Name())) {
        throw QueryError{messages::MissingParameter()};
      }
      expr.column = table.FindColumn(expr.name);
      if (expr.column < 0) throw QueryError{messages::MissingParameter()};
      expr.valueClass = ClassOf(table.Columns()[static_cast<std::size_t>(expr.column)].type);
      return;
    }
    case Expr::Kind::kLiteral:
      expr.valueClass = ClassOf(expr.literal.type);
      return;
    case Expr::Kind::kNull:
      expr.valueClass = ValueClass::kNull;
      return;
    case Expr::Kind::kConcat:
      BindExpression(*expr.left, table);
      BindExpression(*expr.right, table);
      if (!Shows(expr.left->valueClass) || !Shows(expr.right->valueClass)) Mismatch();
      expr.valueClass = ValueClass::kText;
      return;
    default:
      // A condition where a value belongs.
      Mismatch();
  }
}

void BindCondition(Expr& expr, const Table& table) {
  switch (expr.kind) {
    case Expr::Kind::kCompare: {
      BindExpression(*expr.left, table);
      BindExpression(*expr.right, table);
      const ValueClass l = expr.left->valueClass;
      const ValueClass r = expr.right->valueClass;
      if (!Shows(l) || !Shows(r)) Mismatch();
      // Nothing is converted to make the classes agree: a numeric column against the literal '5'
      // is a mismatch, while a null literal goes with either class.
      if (l != ValueClass::kNull && r != ValueClass::kNull && l != r) Mismatch();
      // One caseless side is enough: whatever equals '123' ignoring case has those very bytes, but
      // 'ab' also equals 'AB'. Ordering operators are left out, as they still need the case-blind
      // order.
      expr.equalBytes = (expr.op == CompareOp::kEqual || expr.op == CompareOp::kNotEqual) &&
                        (CaselessTextLiteral(*expr.left) || CaselessTextLiteral(*expr.right));
      break;
    }
    case Expr::Kind::kLike:
      BindExpression(*expr.left, table);
      BindExpression(*expr.right, table);
      if (!Shows(expr.left->valueClass) || !Shows(expr.right->valueClass)) Mismatch();
      // A literal pattern is built once here rather than for each row. A pattern from a column or
      // a join differs by row, and NULL is a kind of its own that must come out unknown, so both
      // are left to EvaluateCondition.
      if (expr.right->kind == Expr::Kind::kLiteral) {
        expr.pattern = std::make_unique<LikePattern>(TextOf(expr.right->literal), LikePattern::Syntax::kSql);
      }
      break;
    case Expr::Kind::kIsNull:
      // The operand's class is not checked, so a binary column can be tested for null although it
      // cannot be compared.
      BindExpression(*expr.left, table);
      break;
    case Expr::Kind::kAnd:
    case Expr::Kind::kOr:
      BindCondition(*expr.left, table);
      BindCondition(*expr.right, table);
      break;
    case Expr::Kind::kNot:
      BindCondition(*expr.left, table);
      break;
    default:
      // A value standing as a condition: true when a number other than zero.
      BindExpression(expr, table);
      if (expr.valueClass != ValueClass::kNumber && expr.valueClass != ValueClass::kNull) Mismatch();
      return;
  }
  expr.condition = true;
}

void KeepConditionColumns(Expr& condition, const Table& table) {
  // KeepColumn gives null for a column that is no memo, and EvaluateValue then takes the plain
  // read. The index is valid only after binding.
  if (condition.kind == Expr::Kind::kColumn) condition.kept = table.KeepColumn(static_cast<std::size_t>(condition.column));
  if (condition.left) KeepConditionColumns(*condition.left, table);
  if (condition.right) KeepConditionColumns(*condition.right, table);
}

// The result may refer to the tree, the table or scratch, so scratch must outlive it and must not
// be reused meanwhile. Two operands in use together need a scratch each.
const Value& EvaluateValue(const Expr& expr, const Table& table, std::size_t row, Value& scratch) {
  switch (expr.kind) {
    case Expr::Kind::kColumn:
      if (expr.kept) return table.At(row, *expr.kept, scratch);
      return table.At(row, static_cast<std::size_t>(expr.column), scratch);
    case Expr::Kind::kLiteral:
      return expr.literal;
    case Expr::Kind::kConcat: {
      Value leftScratch;
      Value rightScratch;
      const Value& l = EvaluateValue(*expr.left, table, row, leftScratch);
      const Value& r = EvaluateValue(*expr.right, table, row, rightScratch);
      // An absent part joins as empty text; both absent stay absent.
      if (l.IsNull() && r.IsNull()) {
        scratch = Value::Null();
      } else {
        // Joining 5 with 'mg' gives "5mg", and 'A' with null gives "A".
        scratch = Value::Text(l.type == ValueType::kText ? l.text : TextOf(l));
        scratch.text += r.type == ValueType::kText ? r.text : TextOf(r);
      }
      return scratch;
    }
    default:
      scratch = Value::Null();
      return scratch;
  }
}

bool Holds(CompareOp op, int order) {
  switch (op) {
    case CompareOp::kEqual: return order == 0;
    case CompareOp::kNotEqual: return order != 0;
    case CompareOp::kLess: return order < 0;
    case CompareOp::kGreater: return order > 0;
    case CompareOp::kLessOrEqual: return order <= 0;
    case CompareOp::kGreaterOrEqual: return order >= 0;
  }
  return false;
}

int CompareValues(const Value& a, const Value& b) {
  if (a.type == ValueType::kText && b.type == ValueType::kText) return CompareTextIgnoringCase(a.text, b.text);
  // Booleans take part as -1 and 0: true equals -1, and against 1 it gives x = -1, y = 1 and so
  // the order -1.
  const double x = NumberOf(a);
  const double y = NumberOf(b);
  if (x < y) return -1;
  if (x > y) return 1;
  return 0;
}

Truth EvaluateCondition(const Expr& expr, const Table& table, std::size_t row) {
  switch (expr.kind) {
    case Expr::Kind::kCompare: {
      Value ls;
      Value rs;
      const Value& l = EvaluateValue(*expr.left, table, row, ls);
      const Value& r = EvaluateValue(*expr.right, table, row, rs);
      // This holds for <> as well, so a row with a null meets neither a = 5 nor a <> 5.
      if (l.IsNull() || r.IsNull()) return Truth::kUnknown;
      if (l.type == ValueType::kText && r.type == ValueType::kText &&
          (expr.op == CompareOp::kEqual || expr.op == CompareOp::kNotEqual)) {
        const bool equal = expr.equalBytes ? l.text == r.text : TextEqualsIgnoringCase(l.text, r.text);
        // Serves both operators: for <> the right side is false, so differing texts give false ==
        // false, which is true.
        return FromBool(equal == (expr.op == CompareOp::kEqual));
      }
      return FromBool(Holds(expr.op, CompareValues(l, r)));
    }
    case Expr::Kind::kLike: {
      Value ls;
      const Value& l = EvaluateValue(*expr.left, table, row, ls);
      if (l.IsNull()) return Truth::kUnknown;
      bool matched = false;
      // Holds the digits of a value that is no text; it must live as long as the view taken of it
      // on the next line.
      const GbkString converted = l.type == ValueType::kText ? GbkString() : TextOf(l);
      const std::string_view text = l.type == ValueType::kText ? std::string_view(l.text) : std::string_view(converted);
      if (expr.pattern) {
        matched = expr.pattern->Matches(text);
      } else {
        Value rs;
        const Value& r = EvaluateValue(*expr.right, table, row, rs);
        if (r.IsNull()) return Truth::kUnknown;
        matched = LikePattern(TextOf(r), LikePattern::Syntax::kSql).Matches(text);
      }
      // The flag turns LIKE into NOT LIKE. Nulls have already left as unknown, so negating does
      // not make them match.
      return FromBool(matched != expr.negated);
    }
    case Expr::Kind::kIsNull: {
      Value s;
      // The one test here that answers for null itself, so it gives true or false but not unknown.
      return FromBool(EvaluateValue(*expr.left, table, row, s).IsNull() != expr.negated);
    }
    case Expr::Kind::kAnd: {
      const Truth l = EvaluateCondition(*expr.left, table, row);
      // False settles an AND, so the right side is not worked out and its cells need not be
      // decoded.
      if (l == Truth::kFalse) return l;
      const Truth r = EvaluateCondition(*expr.right, table, row);
      if (r == Truth::kFalse) return r;
      // Reached when neither side is false: unknown AND true is unknown, whereas unknown AND false
      // has already returned false.
      return l == Truth::kTrue && r == Truth::kTrue ? Truth::kTrue : Truth::kUnknown;
    }
    case Expr::Kind::kOr: {
      const Truth l = EvaluateCondition(*expr.left, table, row);
      // The mirror of AND: true settles it, so unknown OR true is true, and unknown OR false stays
      // unknown.
      if (l == Truth::kTrue) return l;
      const Truth r = EvaluateCondition(*expr.right, table, row);
      if (r == Truth::kTrue) return r;
      return l == Truth::kFalse && r == Truth::kFalse ? Truth::kFalse : Truth::kUnknown;
    }
    case Expr::Kind::kNot:
      return Not(EvaluateCondition(*expr.left, table, row));
    default: {
      Value s;
      const Value& v = EvaluateValue(expr, table, row, s);
      // A bare null is unknown rather than false, which matters under a NOT.
      if (v.IsNull()) return Truth::kUnknown;
      return FromBool(NumberOf(v) != 0);
    }
  }
}

}  // namespace quorvel::herbdb
