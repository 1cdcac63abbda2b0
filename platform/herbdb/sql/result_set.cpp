/*
 * Presents selected rows and fields as a view over a shared table, copying no table values. A row
 * number of the result is first mapped through rows_ to a table row, and the field then reads a
 * column there or evaluates its expression.
 */
#include "herbdb/sql/result_set.h"

#include "herbdb/jet/gbk_chars.h"
#include "herbdb/sql/expression_eval.h"

namespace quorvel::herbdb {

ResultSet::ResultSet(std::shared_ptr<const Table> table, std::unique_ptr<SelectStatement> statement,
                     std::vector<ResultField> fields, std::vector<std::uint32_t> rows)
    : table_(std::move(table)), statement_(std::move(statement)), fields_(std::move(fields)), rows_(std::move(rows)) {}

// No statement is needed, as the fields are all plain columns.
std::shared_ptr<const ResultSet> ResultSet::WholeTable(std::shared_ptr<const Table> table) {
  std::vector<ResultField> fields;
  for (std::size_t c = 0; c < table->ColumnCount(); ++c) {
    fields.push_back({table->Columns()[c].name, table->Columns()[c].type, static_cast<int>(c), nullptr});
  }
  std::vector<std::uint32_t> rows(table->RowCount());
  for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = static_cast<std::uint32_t>(r);
  return std::make_shared<const ResultSet>(std::move(table), nullptr, std::move(fields), std::move(rows));
}

// With rows_ holding 2 and 5, row 1 reads table row 5. Neither index is checked, so both must be
// in range.
const Value& ResultSet::FieldValue(std::size_t row, std::size_t field, Value& scratch) const {
  const ResultField& f = fields_[field];
  const std::size_t tableRow = rows_[row];
  if (f.sourceColumn >= 0) return table_->At(tableRow, static_cast<std::size_t>(f.sourceColumn), scratch);
  return EvaluateValue(*f.expr, *table_, tableRow, scratch);
}

// When names repeat, the first field wins.
int ResultSet::FindField(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (TextEqualsIgnoringCase(fields_[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace quorvel::herbdb
