/*
 * Turns a search text into one test of a field against a literal, then applies it to single rows
 * of a result set. Parsing refuses what it cannot use by returning nothing, so a criterion that
 * comes back has a valid field index. Unlike statement conditions, the test has no unknown, and it
 * reads numbers out of texts.
 */
#include "herbdb/sql/find_criterion.h"

#include <charconv>

#include "herbdb/sql/expression_eval.h"
#include "herbdb/sql/sql_parser.h"

namespace quorvel::herbdb {

namespace {

// The whole text read as a decimal number.
std::optional<double> NumberIn(std::string_view text) {
  double v = 0;
  const char* end = text.data() + text.size();
  const char* begin = text.data();
  // from_chars does not accept a leading plus, so it is skipped: "+5" reads as 5.
  if (begin != end && *begin == '+') ++begin;
  const auto result = std::from_chars(begin, end, v);
  // The number must reach the end of the text, so "5mg" is refused, as is an empty text.
  if (result.ec != std::errc() || result.ptr != end || begin == end) return std::nullopt;
  return v;
}

int Order(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

std::optional<FindCriterion> ParseFindCriterion(std::string_view text, const ResultSet& result) {
  const std::unique_ptr<Expr> expr = ParseCondition(text);
  if (!expr || (expr->kind != Expr::Kind::kCompare && expr->kind != Expr::Kind::kLike) || expr->negated) {
    return std::nullopt;
  }
  // The field must stand on the left without a table name, and the literal on the right: 5 = a is
  // refused.
  if (expr->left->kind != Expr::Kind::kColumn || !expr->left->qualifier.empty() ||
      expr->right->kind != Expr::Kind::kLiteral) {
    return std::nullopt;
  }
  FindCriterion criterion;
  criterion.field = result.FindField(expr->left->name);
  if (criterion.field < 0) return std::nullopt;
  const ValueClass fieldClass = ClassOf(result.Field(static_cast<std::size_t>(criterion.field)).type);
  criterion.value = expr->right->literal;
  if (expr->kind == Expr::Kind::kLike) {
    if (fieldClass != ValueClass::kText && fieldClass != ValueClass::kNumber) return std::nullopt;
    criterion.like = true;
    // The literal goes through TextOf, so a number can serve as a pattern too.
    criterion.pattern = LikePattern(TextOf(criterion.value), LikePattern::Syntax::kFilter);
    return criterion;
  }
  criterion.op = expr->op;
  if (fieldClass == ValueClass::kNumber && criterion.value.type == ValueType::kText) {
    // A quoted number against a numeric field is taken as that number.
    const auto number = NumberIn(criterion.value.text);
    if (!number) return std::nullopt;
    criterion.value = Value::Real(ValueType::kDouble, *number);
  }
  if (fieldClass != ValueClass::kText && fieldClass != ValueClass::kNumber) return std::nullopt;
  return criterion;
}

bool MeetsCriterion(const FindCriterion& criterion, const ResultSet& result, std::size_t row) {
  Value scratch;
  const Value& v = result.FieldValue(row, static_cast<std::size_t>(criterion.field), scratch);
  // A null fails each operator, <> included.
  if (v.IsNull()) return false;
  if (criterion.like) {
    return criterion.pattern.Matches(v.type == ValueType::kText ? v.text : TextOf(v));
  }
  if (v.type == ValueType::kText && criterion.value.type == ValueType::kText) {
    return Holds(criterion.op, CompareValues(v, criterion.value));
  }
  if (v.type == ValueType::kText) {
    // A text field against a number: only texts that are numbers compare.
    const auto number = NumberIn(v.text);
    // "007" equals 7 here. A text that is no number fails even <>, since there is nothing to
    // compare.
    return number && Holds(criterion.op, Order(*number, NumberOf(criterion.value)));
  }
  return Holds(criterion.op, Order(NumberOf(v), NumberOf(criterion.value)));
}

}  // namespace quorvel::herbdb
