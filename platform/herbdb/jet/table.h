#pragma once

// A table of the database file: its columns and its rows, in table order. Once read it
// never changes, so record sets and queries share it. The rows are found and checked when
// the table is read; their values are decoded from the file only when a statement needs
// them: a text column's values all at once, the first time any is needed, and kept. Long
// values (memos) make up most of a file: a read decodes them anew each time, and a
// condition that reads a memo column row after row keeps what it decodes within the file's
// budget (see kept_columns.h).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "herbdb/jet/kept_columns.h"
#include "herbdb/jet/value.h"
#include "text/gbk.h"

namespace quorvel::herbdb {

struct TableColumn {
  GbkString name;
  ValueType type = ValueType::kUnknown;  // the kind of its values
  bool longValue = false;                // a memo: decoded at each read
};

// Decodes a table's cells from the file.
class CellSource {
 public:
  virtual ~CellSource() = default;
  virtual std::size_t RowCount() const = 0;
  // Throws JetError when the file no longer holds what the table was read from.
  virtual Value Decode(std::size_t row, std::size_t column) const = 0;
};

// Cells held in memory, for a table made by hand rather than read from a file.
class HeldCells final : public CellSource {
 public:
  // Each row has one value a column.
  explicit HeldCells(std::vector<std::vector<Value>> rows) : rows_(std::move(rows)) {}
  std::size_t RowCount() const override { return rows_.size(); }
  Value Decode(std::size_t row, std::size_t column) const override { return rows_[row][column]; }

 private:
  std::vector<std::vector<Value>> rows_;
};

class Table {
 public:
  // Memo texts are kept only with a budget for them.
  Table(GbkString name, std::vector<TableColumn> columns, std::unique_ptr<const CellSource> cells,
        std::shared_ptr<KeptColumnBudget> keptColumns = nullptr);
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const GbkString& Name() const { return name_; }
  const std::vector<TableColumn>& Columns() const { return columns_; }
  std::size_t ColumnCount() const { return columns_.size(); }
  std::size_t RowCount() const { return rowCount_; }
  // The value in the row: a kept one, or one decoded into `scratch` for this read. Throws
  // JetError when the file no longer holds it.
  const Value& At(std::size_t row, std::size_t column, Value& scratch) const;

  // For a statement whose condition reads the column in row after row: the column's kept
  // memo texts, held while the statement lives; null for a column that is no memo, or when
  // none can be kept.
  std::shared_ptr<const KeptColumn> KeepColumn(std::size_t column) const;
  // The row's value in the kept column: as At gives it, but decoded only when it is not
  // kept yet, and then kept when the budget has room.
  const Value& At(std::size_t row, const KeptColumn& kept, Value& scratch) const;

  // The rows, in table order, whose value in the column is a text of exactly these bytes;
  // nothing for a memo column. The first call sorts the column's rows by their texts once,
  // so that a lookup by exact text does not read every row.
  std::optional<std::vector<std::uint32_t>> RowsHoldingText(std::size_t column, std::string_view text) const;

  // The column's index, found ignoring letter case; -1 when there is none.
  int FindColumn(std::string_view name) const;

 private:
  // A text column's values, decoded together on first use.
  struct DecodedColumn {
    std::once_flag decoded;
    std::vector<Value> values;
    std::once_flag sorted;
    std::vector<std::uint32_t> textRowsInByteOrder;  // the rows holding a text, by its bytes, then by row
  };
  const DecodedColumn& Decoded(std::size_t column) const;

  GbkString name_;
  std::vector<TableColumn> columns_;
  std::unique_ptr<const CellSource> cells_;
  std::size_t rowCount_;
  std::unique_ptr<DecodedColumn[]> decoded_;
  std::shared_ptr<KeptColumnBudget> keptColumns_;
};

}  // namespace quorvel::herbdb
