/*
 * Gives out cell values along three paths: a plain text column is decoded whole on first use and
 * then served from memory, other columns are decoded into the caller's scratch at each read, and a
 * kept memo column is looked up before being decoded. Text lookups add a sorted list of row
 * numbers on top of the decoded column. These late changes happen inside const methods, so
 * call_once guards them for statements sharing the table.
 */
#include "herbdb/jet/table.h"

#include <algorithm>

#include "herbdb/jet/gbk_chars.h"

namespace quorvel::herbdb {

// Members are initialised in the order the class declares them, so rowCount_ and decoded_ must
// stay declared after cells_ and columns_, which they read.
Table::Table(GbkString name, std::vector<TableColumn> columns, std::unique_ptr<const CellSource> cells,
             std::shared_ptr<KeptColumnBudget> keptColumns)
    : name_(std::move(name)),
      columns_(std::move(columns)),
      cells_(std::move(cells)),
      rowCount_(cells_->RowCount()),
      decoded_(std::make_unique<DecodedColumn[]>(columns_.size())),
      keptColumns_(std::move(keptColumns)) {}

Table::~Table() {
  // The budget is shared and can outlive the table, and it was given this address to tell tables
  // apart, so it must hear before the address goes stale.
  if (keptColumns_) keptColumns_->Forget(this);
}

const Value& Table::At(std::size_t row, std::size_t column, Value& scratch) const {
  const TableColumn& c = columns_[column];
  if (c.type == ValueType::kText && !c.longValue) return Decoded(column).values[row];
  scratch = cells_->Decode(row, column);
  return scratch;
}

std::shared_ptr<const KeptColumn> Table::KeepColumn(std::size_t column) const {
  if (!keptColumns_ || !columns_[column].longValue) return nullptr;
  return keptColumns_->Use(this, column, rowCount_);
}

const Value& Table::At(std::size_t row, const KeptColumn& kept, Value& scratch) const {
  if (const Value* value = kept.Find(row)) return *value;
  scratch = cells_->Decode(row, kept.Column());
  // A null from Keep leaves the value in scratch, good only until the caller reuses it.
  if (const Value* value = keptColumns_->Keep(kept, row, scratch)) return *value;
  return scratch;
}

const Table::DecodedColumn& Table::Decoded(std::size_t column) const {
  DecodedColumn& d = decoded_[column];
  // A failed decoding throws out of call_once and leaves the column to be tried again.
  std::call_once(d.decoded, [&] {
    // Filled aside and moved in at the end, so a decoding that throws midway leaves no half-filled
    // column for the next try.
    std::vector<Value> values;
    values.reserve(rowCount_);
    for (std::size_t row = 0; row < rowCount_; ++row) values.push_back(cells_->Decode(row, column));
    d.values = std::move(values);
  });
  return d;
}

std::optional<std::vector<std::uint32_t>> Table::RowsHoldingText(std::size_t column, std::string_view text) const {
  if (columns_[column].type != ValueType::kText || columns_[column].longValue) return std::nullopt;
  Decoded(column);
  DecodedColumn& d = decoded_[column];
  const auto textOf = [&d](std::uint32_t row) { return std::string_view(d.values[row].text); };
  std::call_once(d.sorted, [&] {
    std::vector<std::uint32_t> rows;
    for (std::uint32_t row = 0; row < rowCount_; ++row) {
      if (d.values[row].type == ValueType::kText) rows.push_back(row);
    }
    // Stability keeps equal texts in table order: texts b, a, b in rows 0, 1, 2 sort to 1, 0, 2,
    // and looking up b gives 0, 2.
    std::stable_sort(rows.begin(), rows.end(), [&](std::uint32_t a, std::uint32_t b) { return textOf(a) < textOf(b); });
    d.textRowsInByteOrder = std::move(rows);
  });
  const auto& sorted = d.textRowsInByteOrder;
  const auto first = std::lower_bound(sorted.begin(), sorted.end(), text,
                                      [&](std::uint32_t row, std::string_view t) { return textOf(row) < t; });
  const auto last = std::upper_bound(first, sorted.end(), text,
                                     [&](std::string_view t, std::uint32_t row) { return t < textOf(row); });
  return std::vector<std::uint32_t>(first, last);
}

int Table::FindColumn(std::string_view name) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (TextEqualsIgnoringCase(columns_[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace quorvel::herbdb
