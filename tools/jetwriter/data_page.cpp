/*
 * Keeps rows on a single page buffer that the caller owns. Row data grows down from the end while
 * two-byte offsets grow up behind the header, and the gap between them is the room left.
 * InitDataPage must have run before rows are added, as the other functions rely on the row count
 * stored in the page.
 */
#include "data_page.h"

#include <cstring>

#include "jetformat/byte_order.h"
#include "jetformat/jet_format.h"
#include "page_file.h"

namespace quorvel::jet {

using namespace jetformat;

namespace {

constexpr std::size_t kFreeSpaceOffset = 2;
constexpr std::size_t kRowCountOffset = kJet4Layout.rowCountOffset;

std::size_t RowOffsetSlot(int row) { return kDataPageHeaderSize + 2 * static_cast<std::size_t>(row); }

// Each row is placed below the one before it, so the last row has the lowest start; an empty page
// starts from its end.
std::size_t LowestRowStart(const std::uint8_t* page) {
  const int rows = DataPageRowCount(page);
  return rows == 0 ? kPageSize : GetU16(page + RowOffsetSlot(rows - 1));
}

}  // namespace

void InitDataPage(std::uint8_t* page, std::uint32_t owner) {
  std::memset(page, 0, kPageSize);
  StartPage(page, kDataPage);
  PutU16(page + kFreeSpaceOffset, static_cast<std::uint16_t>(kPageSize - kDataPageHeaderSize));
  PutU32(page + kDataPageOwnerOffset, owner);
}

int DataPageRowCount(const std::uint8_t* page) { return GetU16(page + kRowCountOffset); }

std::size_t DataPageRoom(const std::uint8_t* page) {
  const int rows = DataPageRowCount(page);
  if (rows >= kMaxRowsPerPage) return 0;
  // Counts the slot the new row would need as well: with the 14-byte header, an empty page offers
  // kPageSize - 16 bytes.
  const std::size_t used = RowOffsetSlot(rows) + 2;
  const std::size_t lowest = LowestRowStart(page);
  return lowest > used ? lowest - used : 0;
}

int AddDataPageRow(std::uint8_t* page, std::span<const std::uint8_t> row) {
  // Refuses before anything is written, so the page stays as it was.
  if (row.size() > DataPageRoom(page)) return -1;
  const int number = DataPageRowCount(page);
  const std::size_t start = LowestRowStart(page) - row.size();
  if (!row.empty()) std::memcpy(page + start, row.data(), row.size());
  PutU16(page + RowOffsetSlot(number), static_cast<std::uint16_t>(start));
  PutU16(page + kRowCountOffset, static_cast<std::uint16_t>(number + 1));
  // Measured from the end of the enlarged offset table without a slot for a further row, so it can
  // be 2 more than DataPageRoom reports.
  PutU16(page + kFreeSpaceOffset, static_cast<std::uint16_t>(start - RowOffsetSlot(number + 1)));
  return number;
}

std::uint8_t* DataPageRow(std::uint8_t* page, int row) { return page + GetU16(page + RowOffsetSlot(row)); }

}  // namespace quorvel::jet
