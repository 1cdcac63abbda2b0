#pragma once

// Appends rows to the data pages of one owner, opening a new page when a row does not fit.

#include <cstdint>
#include <span>
#include <vector>

#include "jetformat/jet_format.h"
#include "page_file.h"

namespace quorvel::jet {

struct RowLocation {
  std::uint32_t page = 0;
  int row = 0;
  // The "pg_row" form Jet keeps in pointers.
  std::uint32_t PageRow() const { return jetformat::PageRowPointer(page, static_cast<std::uint32_t>(row)); }
};

class RowPageWriter {
 public:
  RowPageWriter(PageFile& file, std::uint32_t owner) : file_(file), owner_(owner) {}

  // Throws std::invalid_argument when the row cannot fit on any page.
  RowLocation Add(std::span<const std::uint8_t> row);
  // Bytes a row may take on the current page; 0 before the first page.
  std::size_t RoomOnCurrentPage();
  void StartNewPage();
  std::uint8_t* RowData(RowLocation at) const;
  // Every page written, in order; the last one is the only one with room left.
  const std::vector<std::uint32_t>& Pages() const { return pages_; }

 private:
  PageFile& file_;
  std::uint32_t owner_;
  std::vector<std::uint32_t> pages_;
};

}  // namespace quorvel::jet
