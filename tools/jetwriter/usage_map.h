#pragma once

// Usage maps: which pages belong to a table, a memo column or the file. A map is one row:
// type 0 ("inline": a start page and a bitmap) or type 1 ("reference": numbers of 0x05
// pages, each a bitmap of 32736 pages from a fixed base).

#include <cstdint>
#include <vector>

#include "jetformat/jet_format.h"
#include "page_file.h"

namespace quorvel::jet {

// Size of a table's map row, as Access writes them: 5 + 64 bitmap bytes, or 1 + 17 page numbers.
inline constexpr std::size_t kUsageMapRowSize = 69;
inline constexpr std::uint32_t kInlineMapPages = (kUsageMapRowSize - jetformat::kInlineMapBitmapOffset) * 8;
inline constexpr std::uint32_t kBitmapPagePages = (kPageSize - jetformat::kUsageBitmapOffset) * 8;

// The map row listing `pages` (ascending). Inline when they lie within 512 pages of the
// first; otherwise a reference map, whose bitmap pages are appended to `file`.
std::vector<std::uint8_t> BuildUsageMap(const std::vector<std::uint32_t>& pages, PageFile& file);

// Fills page 1: row 0 is the global map of the file, a set bit meaning "page not in use";
// row 1 is the 69 zero bytes Access keeps there. Call it last: it may append bitmap pages.
void WriteGlobalUsageMap(PageFile& file);

}  // namespace quorvel::jet
