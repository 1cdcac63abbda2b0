/*
 * Turns the text of a SELECT into a result set made of a shared table, a list of fields and the
 * numbers of the selected rows. RunSelect parses first, then loads the table, binds the items and
 * the condition to it, and only then picks rows, because evaluation relies on what binding fills
 * in. A plain equality with a text may be answered by a lookup; other conditions are evaluated row
 * by row. Failures raised as QueryError become the outcome's error text.
 */
#include "herbdb/sql/query.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "herbdb/sql/error_messages.h"
#include "herbdb/sql/sql_parser.h"

namespace quorvel::herbdb {

namespace {

// Turns a missing table into a QueryError, so it has to be called inside a try block that makes an
// outcome of it.
std::shared_ptr<const Table> LoadOrFail(std::string_view name, const TableLoader& loadTable) {
  auto table = loadTable(name);
  if (!table) throw QueryError{messages::TableNotFound(name)};
  return table;
}

// Needs a bound expression, since an unbound column still has index -1. Kinds without a type of
// their own, such as NULL and conditions, give kNull.
ValueType ResultTypeOf(const Expr& expr, const Table& table) {
  switch (expr.kind) {
    case Expr::Kind::kColumn:
      return table.Columns()[static_cast<std::size_t>(expr.column)].type;
    case Expr::Kind::kLiteral:
      return expr.literal.type;
    case Expr::Kind::kConcat:
      return ValueType::kText;
    default:
      return ValueType::kNull;
  }
}

// The rows whose column equals a text literal byte for byte, for a condition that is just
// that (the exact-name lookup, at every keystroke): a text column's rows are looked up among
// its texts sorted once, a memo column is read row after row without evaluating the
// condition for each. Nothing for any other condition, or where the table cannot say.
std::optional<std::vector<std::uint32_t>> RowsEqualToLiteral(const Expr& where, const Table& table) {
  // Binding sets equalBytes, so before BindCondition this would turn every condition away.
  if (where.kind != Expr::Kind::kCompare || where.op != CompareOp::kEqual || !where.equalBytes) return std::nullopt;
  const Expr* column = where.left.get();
  const Expr* literal = where.right.get();
  // The literal may stand on the left, as in '麻黄' = 名称. After the swap both kinds are checked
  // again, which rejects two columns or two literals.
  if (column->kind != Expr::Kind::kColumn) std::swap(column, literal);
  if (column->kind != Expr::Kind::kColumn || literal->kind != Expr::Kind::kLiteral) return std::nullopt;
  const std::string& wanted = literal->literal.text;
  if (!column->kept) return table.RowsHoldingText(static_cast<std::size_t>(column->column), wanted);
  std::vector<std::uint32_t> rows;
  Value scratch;
  for (std::size_t r = 0; r < table.RowCount(); ++r) {
    const Value& value = table.At(r, *column->kept, scratch);
    // A NULL in the column is not text and so never equals the literal.
    if (value.type == ValueType::kText && value.text == wanted) rows.push_back(static_cast<std::uint32_t>(r));
  }
  return rows;
}
}  // namespace

QueryOutcome RunSelect(std::string_view sql, const TableLoader& loadTable) {
  ParsedStatement parsed = ParseSelect(sql);
  if (!parsed.statement) return {nullptr, parsed.error};
  try {
    std::unique_ptr<SelectStatement> statement = std::move(parsed.statement);
    std::shared_ptr<const Table> table = LoadOrFail(statement->table, loadTable);

    std::vector<ResultField> fields;
    for (SelectItem& item : statement->items) {
      if (item.star) {
        for (std::size_t c = 0; c < table->ColumnCount(); ++c) {
          fields.push_back({table->Columns()[c].name, table->Columns()[c].type, static_cast<int>(c), nullptr});
        }
        continue;
      }
      // Has to come before the type and the column index are read.
      BindExpression(*item.expr, *table);
      ResultField field;
      field.type = ResultTypeOf(*item.expr, *table);
      // A plain column takes the table's spelling of its name, not the statement's.
      if (item.expr->kind == Expr::Kind::kColumn) {
        field.sourceColumn = item.expr->column;
        field.name = table->Columns()[static_cast<std::size_t>(item.expr->column)].name;
      } else {
        // Points into the statement's tree. Moving the unique_ptr later does not move the nodes,
        // and the result set takes the statement over.
        field.expr = item.expr.get();
        // Jet names an expression after its place in the list.
        field.name = "Expr" + std::to_string(1000 + fields.size());
      }
      if (item.aliased) field.name = item.alias;
      fields.push_back(std::move(field));
    }
    if (statement->where) {
      BindCondition(*statement->where, *table);
      // Follows the binding and precedes the row selection, which reads the kept texts.
      KeepConditionColumns(*statement->where, *table);
    }

    std::vector<std::uint32_t> rows;
    const std::size_t count = table->RowCount();
    if (!statement->where) {
      rows.resize(count);
      for (std::size_t r = 0; r < count; ++r) rows[r] = static_cast<std::uint32_t>(r);
    } else if (auto equal = RowsEqualToLiteral(*statement->where, *table)) {
      rows = std::move(*equal);
    } else {
      for (std::size_t r = 0; r < count; ++r) {
        // An unknown truth, as a comparison with NULL gives, leaves the row out just as false
        // does.
        if (EvaluateCondition(*statement->where, *table, r) == Truth::kTrue) rows.push_back(static_cast<std::uint32_t>(r));
      }
    }
    auto result = std::make_shared<const ResultSet>(std::move(table), std::move(statement), std::move(fields), std::move(rows));
    return {std::move(result), {}};
  } catch (const QueryError& e) {
    // Only QueryError is caught; a JetError from damaged data passes to the caller.
    return {nullptr, e.message};
  }
}

QueryOutcome OpenWholeTable(std::string_view name, const TableLoader& loadTable) {
  try {
    return {ResultSet::WholeTable(LoadOrFail(name, loadTable)), {}};
  } catch (const QueryError& e) {
    return {nullptr, e.message};
  }
}

}  // namespace quorvel::herbdb
