#pragma once

// Data pages (type 0x01): table rows, long values and usage maps. Rows are packed from the
// end of the page downwards; a table of row offsets follows the 14-byte header.

#include <cstdint>
#include <span>

#include "jetformat/jet_format.h"

namespace quorvel::jet {

inline constexpr std::size_t kDataPageHeaderSize = jetformat::kJet4Layout.dataPageHeader;
inline constexpr int kMaxRowsPerPage = 255;
// Owner field of long-value pages: the letters "LVAL".
inline constexpr std::uint32_t kLongValueOwner = 0x4C41564C;

void InitDataPage(std::uint8_t* page, std::uint32_t owner);
int DataPageRowCount(const std::uint8_t* page);
// Bytes a new row may take on the page, its offset slot already counted.
std::size_t DataPageRoom(const std::uint8_t* page);
// Adds `row` and returns its number, or -1 when it does not fit.
int AddDataPageRow(std::uint8_t* page, std::span<const std::uint8_t> row);
std::uint8_t* DataPageRow(std::uint8_t* page, int row);

}  // namespace quorvel::jet
