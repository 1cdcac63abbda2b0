#pragma once

// Writes the rows of one user table: data pages in the given row order, and the LVAL pages
// of its memo columns.

#include <cstdint>
#include <vector>

#include "jet_writer.h"
#include "page_file.h"
#include "table_layout.h"

namespace quorvel::jet {

struct PageSets {
  std::vector<std::uint32_t> owned;
  std::vector<std::uint32_t> withRoom;
};

struct WrittenTable {
  PageSets data;
  std::vector<PageSets> longValues;  // one per memo column, in column order
};

// Longest row Jet accepts.
inline constexpr std::size_t kMaxRowSize = 4060;

// `owner`: the table's first definition page. Throws std::invalid_argument, naming the
// row and column, for a value the column cannot hold.
WrittenTable WriteTableRows(PageFile& file, const TableLayout& layout, const Table& table, std::uint32_t owner);

}  // namespace quorvel::jet
