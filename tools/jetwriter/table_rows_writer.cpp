/*
 * Checks and encodes a table's rows one at a time and appends them to data pages, moving memo text
 * to long-value pages where it does not fit in the row. For each row, FillCell converts the
 * values, the row size decides which memos leave the row, and only then are long values stored and
 * the row encoded. The cells are reused from row to row, while the page writers live through the
 * whole run and finally report the pages they own. Columns of `layout` and `table` must match
 * index by index.
 */
#include "table_rows_writer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "jet_text.h"
#include "jetformat/byte_order.h"
#include "long_value_writer.h"
#include "row_encoding.h"
#include "row_page_writer.h"

namespace quorvel::jet {

using namespace jetformat;

namespace {

// Always throws, which the callers rely on: the code after a call does not expect to be reached.
// Rows are counted from 1 in the message.
void Fail(const Table& table, std::size_t row, const Column* column, const std::string& problem) {
  std::string where = "table \"" + table.name + "\", row " + std::to_string(row + 1);
  if (column != nullptr) where += ", column \"" + column->name + "\"";
  throw std::invalid_argument(where + ": " + problem);
}

const char* TypeName(ColumnType type) {
  switch (type) {
    case ColumnType::Long:
      return "long";
    case ColumnType::Text:
      return "text";
    case ColumnType::Memo:
      return "memo";
    case ColumnType::Double:
      return "double";
    case ColumnType::Boolean:
      return "boolean";
    case ColumnType::DateTime:
      return "datetime";
  }
  return "?";
}

// Fills `cell` from `value`; for memo columns leaves the encoded text in `cell.bytes`
// for the caller to place. Returns an error text, or nullptr.
const char* FillCell(const Column& column, const Value& value, Cell& cell) {
  // The caller passes the same cells for every row, so the previous row's contents must go first.
  cell.present = false;
  cell.bytes.clear();
  if (column.type == ColumnType::Boolean) {
    // The value itself becomes the present flag and no bytes are stored, so a null Boolean and
    // false come out the same.
    if (const bool* b = std::get_if<bool>(&value)) cell.present = *b;
    else if (!std::holds_alternative<std::monostate>(value)) return "wrong kind of value";
    return nullptr;
  }
  if (std::holds_alternative<std::monostate>(value)) return nullptr;
  switch (column.type) {
    case ColumnType::Long: {
      const auto* v = std::get_if<std::int32_t>(&value);
      if (v == nullptr) return "wrong kind of value";
      SetFixedCell(cell, 4);
      PutU32(cell.bytes.data(), static_cast<std::uint32_t>(*v));
      return nullptr;
    }
    case ColumnType::Double: {
      double d;
      if (const auto* v = std::get_if<double>(&value)) d = *v;
      else if (const auto* i = std::get_if<std::int32_t>(&value)) d = *i;
      else return "wrong kind of value";
      SetFixedCell(cell, 8);
      PutDouble(cell.bytes.data(), d);
      return nullptr;
    }
    case ColumnType::DateTime: {
      const auto* v = std::get_if<DateTime>(&value);
      if (v == nullptr) return "wrong kind of value";
      // NaN compares false with 0, hence the separate finite test. Zero days, 1899-12-30 itself,
      // is accepted.
      if (!std::isfinite(v->days) || v->days < 0) return "date before 1899-12-30";
      SetFixedCell(cell, 8);
      PutDouble(cell.bytes.data(), v->days);
      return nullptr;
    }
    case ColumnType::Text:
    case ColumnType::Memo: {
      const auto* v = std::get_if<std::string>(&value);
      if (v == nullptr) return "wrong kind of value";
      const std::u16string text = Utf8ToUtf16(*v);
      // Counts UTF-16 units, so a character outside the basic plane uses up two of the column's
      // size.
      if (column.type == ColumnType::Text && text.size() > static_cast<std::size_t>(column.size)) {
        return "text longer than the column's size";
      }
      cell.present = true;
      cell.bytes = EncodeJetText(text, true);
      if (cell.bytes.size() > kMaxLongValueLength) return "memo longer than 16 MB";
      return nullptr;
    }
    case ColumnType::Boolean:
      break;
  }
  return "wrong kind of value";
}

}  // namespace

WrittenTable WriteTableRows(PageFile& file, const TableLayout& layout, const Table& table, std::uint32_t owner) {
  RowPageWriter dataRows(file, owner);
  std::vector<std::size_t> memoColumns;
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    if (table.columns[c].type == ColumnType::Memo) memoColumns.push_back(c);
  }
  // One writer per memo column, so that each column's long values have their own pages and can be
  // reported separately. Reserving first keeps the writers from being moved as the list grows.
  std::vector<LongValueWriter> longValues;
  longValues.reserve(memoColumns.size());
  for (std::size_t m = 0; m < memoColumns.size(); ++m) longValues.emplace_back(file);

  std::vector<Cell> cells(table.columns.size());
  std::vector<bool> outOfRow(memoColumns.size());
  std::vector<std::uint8_t> row;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const std::vector<Value>& values = table.rows[r];
    if (values.size() != table.columns.size()) {
      Fail(table, r, nullptr, std::to_string(values.size()) + " values for " + std::to_string(table.columns.size()) +
                                  " columns");
    }
    for (std::size_t c = 0; c < values.size(); ++c) {
      const char* problem;
      // A conversion that throws knows nothing of the table, so its message is raised again with
      // row and column added.
      try {
        problem = FillCell(table.columns[c], values[c], cells[c]);
      } catch (const std::invalid_argument& e) {
        Fail(table, r, &table.columns[c], e.what());
      }
      if (problem != nullptr) {
        Fail(table, r, &table.columns[c], std::string(problem) + " for a " + TypeName(table.columns[c].type) + " column");
      }
    }

    // Memos of up to 64 bytes stay in the row unless the row would be too long.
    std::size_t variableBytes = 0;
    // Memos are left out here because their share depends on where the text goes; the next loop
    // adds it. Fixed columns are not counted either, as RowSize gets the layout.
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (layout.columns[c].IsVariable() && cells[c].present && table.columns[c].type != ColumnType::Memo) {
        variableBytes += cells[c].bytes.size();
      }
    }
    for (std::size_t m = 0; m < memoColumns.size(); ++m) {
      const Cell& cell = cells[memoColumns[m]];
      outOfRow[m] = cell.present && cell.bytes.size() > kMaxInlineLongValue;
      if (cell.present) variableBytes += kLongValueHeaderSize + (outOfRow[m] ? 0 : cell.bytes.size());
    }
    // Each pass moves the largest memo still in the row out of it and saves its text bytes; the
    // header stays either way. Of memos with 60, 40 and 60 bytes, the first 60 goes first, then
    // the other 60, then the 40. Empty memos are passed over, since moving them would save
    // nothing. Every pass uses up one candidate, so the loop ends.
    while (RowSize(layout, variableBytes) > kMaxRowSize) {
      std::size_t largest = memoColumns.size();
      for (std::size_t m = 0; m < memoColumns.size(); ++m) {
        const Cell& cell = cells[memoColumns[m]];
        if (cell.present && !outOfRow[m] && !cell.bytes.empty() &&
            (largest == memoColumns.size() || cell.bytes.size() > cells[memoColumns[largest]].bytes.size())) {
          largest = m;
        }
      }
      // `largest` still holding its start value means no memo is left to move. Fail throws, so
      // that value is never used as an index below.
      if (largest == memoColumns.size()) Fail(table, r, nullptr, "row longer than Jet's 4060 bytes");
      outOfRow[largest] = true;
      variableBytes -= cells[memoColumns[largest]].bytes.size();
    }
    for (std::size_t m = 0; m < memoColumns.size(); ++m) {
      Cell& cell = cells[memoColumns[m]];
      if (!cell.present) continue;
      // Storing waits until the row is known to fit, so a row refused for its length leaves no
      // long value behind.
      const LongValueHeader header =
          outOfRow[m] ? longValues[m].Store(cell.bytes) : InlineLongValueHeader(cell.bytes.size());
      // The text is now on a long-value page, and the row keeps just the header that leads to it.
      if (outOfRow[m]) cell.bytes.clear();
      cell.bytes.insert(cell.bytes.begin(), header.begin(), header.end());
    }
    EncodeRow(layout, cells, row);
    dataRows.Add(row);
  }

  WrittenTable written;
  // Reports at most the last page, and none when it is full. The empty test comes first because
  // back() needs an element.
  const auto withRoom = [&](const std::vector<std::uint32_t>& pages, std::size_t room) {
    return pages.empty() || room == 0 ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{pages.back()};
  };
  written.data.owned = dataRows.Pages();
  written.data.withRoom = withRoom(dataRows.Pages(), dataRows.RoomOnCurrentPage());
  for (LongValueWriter& values : longValues) {
    written.longValues.push_back({values.Pages(), withRoom(values.Pages(), values.RoomOnLastPage())});
  }
  return written;
}

}  // namespace quorvel::jet
