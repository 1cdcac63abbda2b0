#pragma once

// A table as read from the database file: its columns and all its rows, in table order.
// Once read it never changes, so record sets and queries share it.

#include <cstddef>
#include <vector>

#include "herbdb/jet/value.h"
#include "text/gbk.h"

namespace quorvel::herbdb {

struct TableColumn {
  GbkString name;
  ValueType type = ValueType::kUnknown;  // the kind of its values
};

class Table {
 public:
  Table(GbkString name, std::vector<TableColumn> columns) : name_(std::move(name)), columns_(std::move(columns)) {}

  const GbkString& Name() const { return name_; }
  const std::vector<TableColumn>& Columns() const { return columns_; }
  std::size_t ColumnCount() const { return columns_.size(); }
  std::size_t RowCount() const { return columns_.empty() ? rowCount_ : cells_.size() / columns_.size(); }
  const Value& At(std::size_t row, std::size_t column) const { return cells_[row * columns_.size() + column]; }

  // A row of exactly ColumnCount() values.
  void AppendRow(std::vector<Value>&& row) {
    for (auto& v : row) cells_.push_back(std::move(v));
    ++rowCount_;
  }

  // The column's index, found ignoring letter case; -1 when there is none.
  int FindColumn(std::string_view name) const;

 private:
  GbkString name_;
  std::vector<TableColumn> columns_;
  std::vector<Value> cells_;
  std::size_t rowCount_ = 0;
};

}  // namespace quorvel::herbdb
