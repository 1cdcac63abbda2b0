#pragma once

// The bytes of one row: column count, fixed area, variable data, then (when the table has
// variable columns) the end-of-data offset, the variable offsets in reverse and their
// count, and last the null mask (bit col_num set = not NULL; for Boolean the value).

#include <cstdint>
#include <vector>

#include "table_layout.h"

namespace quorvel::jet {

struct Cell {
  bool present = false;             // not NULL; for Boolean, the value
  std::vector<std::uint8_t> bytes;  // fixed: the column's length; variable: the data
};

// Makes `cell` a present fixed value of `size` zero bytes, reusing its storage.
inline void SetFixedCell(Cell& cell, std::size_t size) {
  cell.present = true;
  cell.bytes.assign(size, 0);
}

std::size_t RowSize(const TableLayout& table, std::size_t variableBytes);
// `cells` in column order. Fills `row`, reusing its storage.
void EncodeRow(const TableLayout& table, const std::vector<Cell>& cells, std::vector<std::uint8_t>& row);

}  // namespace quorvel::jet
