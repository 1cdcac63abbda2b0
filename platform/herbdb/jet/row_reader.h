#pragma once

// The rows of a Jet file's tables: where a row lies on its data page, where each of its
// columns' bytes lie, and the values they hold, long values (memos) included. Every read is
// bounds-checked and throws JetError on damage. The table reader uses it to find and check
// a table's rows; the table decodes its cells through it, when they are first needed. A
// memo's data, on pages of their own, are read only when the memo is decoded.

#include <cstddef>
#include <cstdint>

#include "herbdb/jet/jet_file.h"
#include "herbdb/jet/value.h"
#include "jetformat/jet_format.h"

namespace quorvel::herbdb {

struct ColumnDefinition {
  GbkString name;
  std::uint8_t type = 0;
  std::uint16_t number = 0;
  std::uint16_t varIndex = 0;
  bool fixed = false;
  std::uint16_t fixedOffset = 0;
  std::uint16_t size = 0;
  std::uint8_t scale = 0;
};

struct Span {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

// Where a row's bytes lie on its page.
struct RowPlace {
  std::uint16_t start = 0;
  std::uint16_t size = 0;

  Span On(const std::uint8_t* page) const { return {page + start, size}; }
};

// Where a column's value lies in one row.
struct Cell {
  enum class Kind { kNull, kTrue, kFalse, kBytes } kind = Kind::kNull;
  Span bytes;
};

class RowReader {
 public:
  RowReader(const JetFile& file, std::uint16_t varColumnCount);

  const JetFile& File() const { return file_; }

  // The row table of a data page: its number of rows; throws when it runs off the page.
  std::uint16_t RowCountOf(const std::uint8_t* page) const;
  // Row i of a data page with `rows` rows, and its offset flags (deleted, moved).
  RowPlace RowOnPage(const std::uint8_t* page, std::uint16_t rows, std::uint16_t i) const;
  std::uint16_t RowFlags(const std::uint8_t* page, std::uint16_t i) const;
  // The row a page/row pointer names, on `page`, the data or long-value page it names.
  RowPlace PointedRow(const std::uint8_t* page, std::uint32_t pointer, std::uint16_t* flags = nullptr) const;

  // Checks the row's header and its table of variable columns.
  void CheckRow(Span row) const;
  Cell Locate(Span row, const ColumnDefinition& column) const;
  // The value of a located cell; texts and memos are decoded into GBK, a memo's pages
  // copied out of the file (see recent_pages.h).
  Value Decode(const Cell& cell, const ColumnDefinition& column) const;
  // The most bytes decoding the memo can take from the file: the length its header declares
  // (for data inside the row, no more than the row holds). Checks the header and that the
  // page it points to lies in the file, without reading that page.
  std::size_t DeclaredLongValueLength(Span cell) const;

 private:
  class View;

  GbkString DecodeMemo(Span cell) const;

  const JetFile& file_;
  const jetformat::Layout& layout_;
  std::uint16_t varColumnCount_;
};

}  // namespace quorvel::herbdb
