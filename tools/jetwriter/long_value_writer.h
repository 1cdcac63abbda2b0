#pragma once

// Long values (memo data too long for the row) on LVAL pages: one row when the data fits
// in 4076 bytes, otherwise a chain of rows each starting with the pg_row of the next.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "jetformat/jet_format.h"
#include "row_page_writer.h"

namespace quorvel::jet {

// Longest value kept inside the row.
inline constexpr std::size_t kMaxInlineLongValue = 64;
// Longest value in a single LVAL row, and the longest piece of a chained one.
inline constexpr std::size_t kMaxLongValueRow = 4076;
inline constexpr std::size_t kMaxLongValueChunk = kMaxLongValueRow - 4;
// The length field has 24 bits.
inline constexpr std::size_t kMaxLongValueLength = (1u << 24) - 1;

using LongValueHeader = std::array<std::uint8_t, jetformat::kLongValueHeaderSize>;

// The header of a value stored inside the row; the data follows it there.
LongValueHeader InlineLongValueHeader(std::size_t length);

// The LVAL pages of one memo column.
class LongValueWriter {
 public:
  explicit LongValueWriter(PageFile& file);
  // Stores `data` out of the row and returns the header that points at it.
  LongValueHeader Store(std::span<const std::uint8_t> data);
  const std::vector<std::uint32_t>& Pages() const { return rows_.Pages(); }
  std::size_t RoomOnLastPage() { return rows_.RoomOnCurrentPage(); }

 private:
  RowPageWriter rows_;
  std::vector<std::uint8_t> scratch_;
  std::vector<RowLocation> chain_;
};

}  // namespace quorvel::jet
