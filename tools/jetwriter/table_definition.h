#pragma once

// Table definition (TDEF, type 0x02) pages: the table's counts, usage-map pointers, column
// descriptors and names. A long definition continues on further pages, each with its own
// 8-byte header.

#include <cstdint>
#include <vector>

#include "page_file.h"
#include "table_layout.h"

namespace quorvel::jet {

// pg_row pointers to the map rows of a memo column's long-value pages.
struct LongValueMaps {
  std::uint16_t column = 0;
  std::uint32_t owned = 0;
  std::uint32_t free = 0;
};

struct TableDefinitionInput {
  const TableLayout* table = nullptr;
  std::uint32_t rowCount = 0;
  std::uint32_t ownedMap = 0;  // pg_row
  std::uint32_t freeMap = 0;   // pg_row
  std::vector<LongValueMaps> longValueMaps;  // one per memo column, in column order
};

// The whole definition as one run of bytes, from the first page's header on.
std::vector<std::uint8_t> BuildTableDefinition(const TableDefinitionInput& input);
std::size_t TableDefinitionPageCount(std::size_t definitionLength);
// Spreads the definition over `pages` (as many as TableDefinitionPageCount says).
void WriteTableDefinition(PageFile& file, const std::vector<std::uint32_t>& pages,
                          const std::vector<std::uint8_t>& definition);

}  // namespace quorvel::jet
