#pragma once

// The rows a record set holds: a whole table, or the rows and fields a statement selected
// from one. The table is shared and never changes, so fields are taken from it as read.

#include <cstdint>
#include <memory>
#include <vector>

#include "herbdb/jet/table.h"
#include "herbdb/sql/sql_ast.h"

namespace quorvel::herbdb {

struct ResultField {
  GbkString name;
  ValueType type = ValueType::kNull;
  int sourceColumn = -1;        // a table column shown as it is
  const Expr* expr = nullptr;   // otherwise an expression worked out per row
};

class ResultSet {
 public:
  static std::shared_ptr<const ResultSet> WholeTable(std::shared_ptr<const Table> table);
  ResultSet(std::shared_ptr<const Table> table, std::unique_ptr<SelectStatement> statement,
            std::vector<ResultField> fields, std::vector<std::uint32_t> rows);

  std::size_t RowCount() const { return rows_.size(); }
  std::size_t FieldCount() const { return fields_.size(); }
  const ResultField& Field(std::size_t index) const { return fields_[index]; }
  // The field's value in the row; `scratch` holds it when it is worked out.
  const Value& FieldValue(std::size_t row, std::size_t field, Value& scratch) const;
  // The field of that name (ignoring case); -1 when there is none.
  int FindField(std::string_view name) const;

 private:
  std::shared_ptr<const Table> table_;
  std::unique_ptr<SelectStatement> statement_;
  std::vector<ResultField> fields_;
  std::vector<std::uint32_t> rows_;
};

}  // namespace quorvel::herbdb
