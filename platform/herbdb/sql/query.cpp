#include "herbdb/sql/query.h"

#include <string>

#include "herbdb/sql/error_messages.h"
#include "herbdb/sql/sql_parser.h"

namespace quorvel::herbdb {

namespace {

std::shared_ptr<const Table> LoadOrFail(std::string_view name, const TableLoader& loadTable) {
  auto table = loadTable(name);
  if (!table) throw QueryError{messages::TableNotFound(name)};
  return table;
}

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
      BindExpression(*item.expr, *table);
      ResultField field;
      field.type = ResultTypeOf(*item.expr, *table);
      if (item.expr->kind == Expr::Kind::kColumn) {
        field.sourceColumn = item.expr->column;
        field.name = table->Columns()[static_cast<std::size_t>(item.expr->column)].name;
      } else {
        field.expr = item.expr.get();
        // Jet names an expression after its place in the list.
        field.name = "Expr" + std::to_string(1000 + fields.size());
      }
      if (item.aliased) field.name = item.alias;
      fields.push_back(std::move(field));
    }
    if (statement->where) {
      BindCondition(*statement->where, *table);
      KeepConditionColumns(*statement->where, *table);
    }

    std::vector<std::uint32_t> rows;
    const std::size_t count = table->RowCount();
    if (!statement->where) {
      rows.resize(count);
      for (std::size_t r = 0; r < count; ++r) rows[r] = static_cast<std::uint32_t>(r);
    } else {
      for (std::size_t r = 0; r < count; ++r) {
        if (EvaluateCondition(*statement->where, *table, r) == Truth::kTrue) rows.push_back(static_cast<std::uint32_t>(r));
      }
    }
    auto result = std::make_shared<const ResultSet>(std::move(table), std::move(statement), std::move(fields), std::move(rows));
    return {std::move(result), {}};
  } catch (const QueryError& e) {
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
