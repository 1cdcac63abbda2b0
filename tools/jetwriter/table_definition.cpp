/*
 * Turns a table's layout, row count and map pointers into one run of bytes, then cuts that run
 * into pages. BuildTableDefinition makes the bytes, first page header included; their length goes
 * through TableDefinitionPageCount to tell how many pages must be allotted, and
 * WriteTableDefinition fills those pages in the given order. The links between pages and their
 * free-space counts are set in that last step, because they depend on the page numbers and on
 * where the run is cut.
 */
#include "table_definition.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "jetformat/byte_order.h"
#include "jetformat/jet_format.h"

namespace quorvel::jet {

using namespace jetformat;

namespace {

constexpr std::uint32_t kMagic = 1625;
constexpr const Layout& kLayout = kJet4Layout;  // the version written
constexpr std::uint8_t kUserTable = 0x4E;
constexpr std::uint8_t kSystemTable = 0x53;
constexpr std::uint8_t kCompressedUnicodeFlag = 0x01;
// "General" sort order, version 0 (General legacy, Access 2000 to 2007).
constexpr std::uint8_t kGeneralSortOrder[4] = {0x09, 0x04, 0x00, 0x00};

// Low byte first whatever the host's byte order: 0x1234 goes out as 34 12.
void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  AppendU16(out, static_cast<std::uint16_t>(v));
  AppendU16(out, static_cast<std::uint16_t>(v >> 16));
}

void AppendColumnDescriptor(std::vector<std::uint8_t>& out, const ColumnLayout& column) {
  const std::size_t at = out.size();
  out.resize(at + kLayout.columnEntry, 0);
  // Taken after the resize, which may move the buffer. Bytes of the entry not set below stay zero.
  std::uint8_t* d = out.data() + at;
  d[0] = column.type;
  PutU32(d + 1, kMagic);
  PutU16(d + kLayout.colNumber, column.number);
  PutU16(d + kLayout.colVarIndex, column.varIndex);
  PutU16(d + 9, column.number);
  // Access writes the sort order into every column, not just the texts.
  std::memcpy(d + 11, kGeneralSortOrder, 4);
  d[kLayout.colFlags] = column.flags;
  d[16] = column.compressedUnicode ? kCompressedUnicodeFlag : 0;
  PutU16(d + kLayout.colFixedOffset, column.fixedOffset);
  PutU16(d + kLayout.colSize, column.length);
}

}  // namespace

std::vector<std::uint8_t> BuildTableDefinition(const TableDefinitionInput& input) {
  const TableLayout& table = *input.table;
  std::vector<std::uint8_t> out(kLayout.tdefHeaderSize, 0);
  // `h` points into `out`, so it may be used only until the first append, which can move the
  // buffer. The total length at the end is therefore written through a fresh out.data().
  std::uint8_t* h = out.data();
  StartPage(h, kTableDefinitionPage);
  PutU32(h + 12, kMagic);
  PutU32(h + 16, input.rowCount);
  h[24] = 0x01;
  h[40] = table.system ? kSystemTable : kUserTable;
  const auto columnCount = static_cast<std::uint16_t>(table.columns.size());
  PutU16(h + 41, columnCount);
  PutU16(h + kLayout.tdefVarColumns, table.varCount);
  PutU16(h + kLayout.tdefColumns, columnCount);
  PutU32(h + kLayout.tdefUsageMap, input.ownedMap);
  PutU32(h + 59, input.freeMap);

  for (const ColumnLayout& column : table.columns) AppendColumnDescriptor(out, column);
  // Names come after all the descriptors, in the same column order. Each is preceded by its length
  // in bytes, not characters: "mode" gives 8, then four UTF-16 units.
  for (const ColumnLayout& column : table.columns) {
    AppendU16(out, static_cast<std::uint16_t>(column.name.size() * 2));
    for (const char16_t c : column.name) AppendU16(out, c);
  }
  for (const LongValueMaps& maps : input.longValueMaps) {
    AppendU16(out, maps.column);
    AppendU32(out, maps.owned);
    AppendU32(out, maps.free);
  }
  // Stands where another column number would, closing the list of long-value maps.
  AppendU16(out, 0xFFFF);
  PutU32(out.data() + 8, static_cast<std::uint32_t>(out.size()));
  return out;
}

std::size_t TableDefinitionPageCount(std::size_t definitionLength) {
  // The first page holds kPageSize bytes because the run already contains its header; later pages
  // lose 8 bytes each to a new one. With 4096-byte pages, 4097 bytes need 2 pages, 8184 still 2,
  // and 8185 need 3.
  if (definitionLength <= kPageSize) return 1;
  const std::size_t perPage = kPageSize - kDefinitionPageHeaderSize;
  return 1 + (definitionLength - kPageSize + perPage - 1) / perPage;
}

void WriteTableDefinition(PageFile& file, const std::vector<std::uint32_t>& pages,
                          const std::vector<std::uint8_t>& definition) {
  // Checked before a page is touched, since too few pages would cut the definition short and too
  // many would chain in empty ones.
  if (pages.size() != TableDefinitionPageCount(definition.size())) {
    throw std::logic_error("table definition pages miscounted");
  }
  std::size_t done = 0;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    std::uint8_t* page = file.Page(pages[i]);
    std::size_t used;
    if (i == 0) {
      used = std::min(kPageSize, definition.size());
      std::memcpy(page, definition.data(), used);
    } else {
      StartPage(page, kTableDefinitionPage);
      const std::size_t piece = std::min(kPageSize - kDefinitionPageHeaderSize, definition.size() - done);
      std::memcpy(page + kDefinitionPageHeaderSize, definition.data() + done, piece);
      used = kDefinitionPageHeaderSize + piece;
    }
    // Counts definition bytes only, so the header added to a later page is left out. Of 5000
    // bytes, page one takes 4096 and page two 904, with 912 used there.
    done += used - (i == 0 ? 0 : kDefinitionPageHeaderSize);
    // Compared before subtracting, because a full page would otherwise wrap around to a huge
    // unsigned value.
    const std::size_t freeSpace = kPageSize > used + kDefinitionPageHeaderSize ? kPageSize - used - kDefinitionPageHeaderSize : 0;
    PutU16(page + 2, static_cast<std::uint16_t>(freeSpace));
    // Zero marks the last page of the chain.
    PutU32(page + kNextDefinitionPageOffset, i + 1 < pages.size() ? pages[i + 1] : 0);
  }
}

}  // namespace quorvel::jet
