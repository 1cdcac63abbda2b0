/*
 * Turns lists of page numbers into map rows and writes the file's own map of unused pages. Both
 * maps start as a bitmap inside the row and switch to separate bitmap pages when the range is too
 * large. Those pages enlarge the file, so the table maps must be built before the global one,
 * which depends on the final page count.
 */
#include "usage_map.h"

#include <algorithm>

#include "data_page.h"
#include "jetformat/byte_order.h"
#include "jetformat/jet_format.h"

namespace quorvel::jet {

using namespace jetformat;

namespace {

constexpr std::size_t kReferenceSlots = (kUsageMapRowSize - 1) / 4;
// What row 0 of page 1 may take up: the page less its header, two 2-byte row offsets and the
// second row.
constexpr std::size_t kGlobalMapRoom = kPageSize - kDataPageHeaderSize - 2 * 2 - kUsageMapRowSize;

void SetBit(std::uint8_t* bitmap, std::uint32_t bit) { bitmap[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8)); }

std::uint32_t AddBitmapPage(PageFile& file) {
  const std::uint32_t number = file.AddPage();
  std::uint8_t* page = file.Page(number);
  StartPage(page, kUsageBitmapPage);
  return number;
}

}  // namespace

std::vector<std::uint8_t> BuildUsageMap(const std::vector<std::uint32_t>& pages, PageFile& file) {
  std::vector<std::uint8_t> row(kUsageMapRowSize, 0);
  // The span counts, not the number of pages: 100 and 611 fit inline as bits 0 and 511, while 100
  // and 612 do not.
  if (pages.empty() || pages.back() - pages.front() < kInlineMapPages) {
    row[0] = kInlineUsageMap;
    const std::uint32_t start = pages.empty() ? 0 : pages.front();
    PutU32(row.data() + 1, start);
    for (const std::uint32_t page : pages) SetBit(row.data() + kInlineMapBitmapOffset, page - start);
    return row;
  }
  row[0] = kReferenceUsageMap;
  std::uint32_t bitmapPage = 0;
  // One past the last slot, so the first page always opens a bitmap page. Ascending input keeps
  // each slot's pages together; a slot met again later would get a second bitmap page and lose the
  // first. Page 40000 falls in slot 1, bit 7264.
  std::size_t slot = kReferenceSlots;
  for (const std::uint32_t page : pages) {
    const std::size_t pageSlot = page / kBitmapPagePages;
    if (pageSlot != slot) {
      slot = pageSlot;
      bitmapPage = AddBitmapPage(file);
      PutU32(row.data() + 1 + 4 * slot, bitmapPage);
    }
    SetBit(file.Page(bitmapPage) + kUsageBitmapOffset, page % kBitmapPagePages);
  }
  return row;
}

void WriteGlobalUsageMap(PageFile& file) {
  std::uint32_t count = file.PageCount();
  std::vector<std::uint8_t> row;
  // Never shorter than a table map's bitmap. With 10 pages it has 64 bytes, and bits 10 to 511 are
  // set as unused.
  const std::size_t inlineBytes = std::max<std::size_t>(kUsageMapRowSize - kInlineMapBitmapOffset, (count + 7) / 8);
  if (kInlineMapBitmapOffset + inlineBytes <= kGlobalMapRoom) {
    row.assign(kInlineMapBitmapOffset + inlineBytes, 0);
    row[0] = kInlineUsageMap;
    for (std::uint32_t bit = count; bit < inlineBytes * 8; ++bit) SetBit(row.data() + kInlineMapBitmapOffset, bit);
  } else {
    // The bitmap pages must be covered by the map too: 32736 pages need two, because the first
    // bitmap page becomes one page too many for a single bitmap.
    std::uint32_t bitmapPages = 1;
    while (static_cast<std::uint64_t>(bitmapPages) * kBitmapPagePages < count + bitmapPages) ++bitmapPages;
    row.assign(kUsageMapRowSize, 0);
    row[0] = kReferenceUsageMap;
    for (std::uint32_t slot = 0; slot < bitmapPages; ++slot) {
      PutU32(row.data() + 1 + 4 * slot, AddBitmapPage(file));
    }
    // Read again because the bitmap pages just added are themselves in use.
    count = file.PageCount();
    for (std::uint32_t slot = 0; slot < bitmapPages; ++slot) {
      std::uint8_t* bitmap = file.Page(GetU32(row.data() + 1 + 4 * slot)) + kUsageBitmapOffset;
      const std::uint32_t base = slot * kBitmapPagePages;
      for (std::uint32_t bit = count > base ? count - base : 0; bit < kBitmapPagePages; ++bit) SetBit(bitmap, bit);
    }
  }
  std::uint8_t* page = file.Page(1);
  InitDataPage(page, 1);
  AddDataPageRow(page, row);
  const std::vector<std::uint8_t> second(kUsageMapRowSize, 0);
  AddDataPageRow(page, second);
}

}  // namespace quorvel::jet
