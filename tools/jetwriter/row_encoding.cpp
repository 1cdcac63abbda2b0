/*
 * Lays out a row in two passes: the sizes are summed first, so the parts at the row's end can be
 * placed before the data is copied.
 */
#include "row_encoding.h"

#include <cstring>

#include "jetformat/byte_order.h"

namespace quorvel::jet {

using namespace jetformat;

// With 3 columns, 8 fixed bytes and one variable column holding 5 bytes: 2 + 8 + 5 + 6 + 1 = 22.
std::size_t RowSize(const TableLayout& table, std::size_t variableBytes) {
  const std::size_t varTable = table.varCount > 0 ? 2 + 2 * std::size_t{table.varCount} + 2 : 0;
  return 2 + table.fixedSize + variableBytes + varTable + (table.columns.size() + 7) / 8;
}

void EncodeRow(const TableLayout& table, const std::vector<Cell>& cells, std::vector<std::uint8_t>& row) {
  std::size_t variableBytes = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (table.columns[i].IsVariable() && cells[i].present) variableBytes += cells[i].bytes.size();
  }
  row.assign(RowSize(table, variableBytes), 0);
  std::uint8_t* r = row.data();
  PutU16(r, static_cast<std::uint16_t>(table.columns.size()));

  std::uint8_t* nullMask = r + row.size() - (table.columns.size() + 7) / 8;
  std::size_t varPos = 2 + std::size_t{table.fixedSize};
  // Reverse offset table: var column k sits at varTableEnd - 2 (k + 1).
  std::uint8_t* varTableEnd = nullMask - 2;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const ColumnLayout& column = table.columns[i];
    const Cell& cell = cells[i];
    // For a Boolean this bit is the whole value; no bytes are copied.
    if (cell.present) nullMask[column.number / 8] |= static_cast<std::uint8_t>(1u << (column.number % 8));
    if (column.IsVariable()) {
      // Written for NULL and empty values too; varPos then stays put, giving them zero length.
      PutU16(varTableEnd - 2 * (std::size_t{column.varIndex} + 1), static_cast<std::uint16_t>(varPos));
      if (cell.present && !cell.bytes.empty()) {
        std::memcpy(r + varPos, cell.bytes.data(), cell.bytes.size());
        varPos += cell.bytes.size();
      }
    } else if (cell.present && column.type != kJetBoolean) {
      std::memcpy(r + 2 + column.fixedOffset, cell.bytes.data(), column.length);
    }
  }
  if (table.varCount > 0) {
    PutU16(varTableEnd, table.varCount);
    // In the 22-byte example the data ends at 15, and that offset is stored at byte 15, below
    // column 0's at 17.
    PutU16(varTableEnd - 2 * (std::size_t{table.varCount} + 1), static_cast<std::uint16_t>(varPos));
  }
}

}  // namespace quorvel::jet
