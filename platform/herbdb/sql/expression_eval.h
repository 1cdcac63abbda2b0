#pragma once

// Binding expressions to a table's columns, with Jet's type rules, and working them out on
// one row. Binding finds every fault; working out cannot fail.

#include <cstddef>

#include "herbdb/jet/table.h"
#include "herbdb/sql/sql_ast.h"

namespace quorvel::herbdb {

// A statement that cannot run, with the database's description.
struct QueryError {
  GbkString message;
};

enum class Truth { kFalse, kTrue, kUnknown };

// Resolves names and checks types; throws QueryError. A condition must come out as true,
// false or unknown; a value expression as a value.
void BindExpression(Expr& expr, const Table& table);
void BindCondition(Expr& expr, const Table& table);
// Gives each memo column a bound condition reads the table's kept texts of it, for a
// statement that works the condition out on row after row.
void KeepConditionColumns(Expr& condition, const Table& table);

const Value& EvaluateValue(const Expr& expr, const Table& table, std::size_t row, Value& scratch);
Truth EvaluateCondition(const Expr& expr, const Table& table, std::size_t row);

// Whether an order (<0, 0, >0) meets the comparison.
bool Holds(CompareOp op, int order);

// A value compared with another of its class: <0, 0 or >0 (text ignoring letter case).
int CompareValues(const Value& a, const Value& b);

}  // namespace quorvel::herbdb
