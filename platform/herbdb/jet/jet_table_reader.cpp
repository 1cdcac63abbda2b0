#include "herbdb/jet/jet_table_reader.h"

#include <algorithm>
#include <set>

#include "herbdb/jet/byte_reader.h"
#include "herbdb/jet/gbk_chars.h"
#include "herbdb/jet/jet_error.h"
#include "herbdb/jet/jet_text.h"
#include "herbdb/jet/row_reader.h"
#include "jetformat/jet_format.h"

namespace quorvel::herbdb {

using namespace jetformat;

namespace {

constexpr std::uint16_t kDeletedOrMovedFlag = 0x8000;
constexpr std::uint16_t kOverflowFlag = 0x4000;
constexpr int kMaxDefinitionPages = 256;
constexpr int kMaxOverflowHops = 4;

// Adds the pages whose bits are set in a usage bitmap, bit 0 of its first byte standing for
// page `first`. A page past the end of the file is damage: the table would lose its rows.
void AppendMarkedPages(const std::uint8_t* bitmap, std::size_t bytes, std::uint64_t first, std::uint32_t pageCount,
                       std::vector<std::uint32_t>& pages) {
  for (std::size_t byte = 0; byte < bytes; ++byte) {
    if (bitmap[byte] == 0) continue;
    for (int bit = 0; bit < 8; ++bit) {
      if (!(bitmap[byte] & (1u << bit))) continue;
      const std::uint64_t page = first + byte * 8 + bit;
      if (page >= pageCount) throw JetError("usage map names a page beyond the end of the file");
      pages.push_back(static_cast<std::uint32_t>(page));
    }
  }
}

ValueType ValueTypeOf(std::uint8_t jetType) {
  switch (jetType) {
    case kJetBoolean: return ValueType::kBoolean;
    case kJetByte: return ValueType::kByte;
    case kJetInteger: return ValueType::kInt16;
    case kJetLong: return ValueType::kInt32;
    case kJetCurrency: return ValueType::kCurrency;
    case kJetSingle: return ValueType::kSingle;
    case kJetDouble: return ValueType::kDouble;
    case kJetDateTime: return ValueType::kDateTime;
    case kJetBinary:
    case kJetOle: return ValueType::kBinary;
    case kJetText:
    case kJetMemo: return ValueType::kText;
    case kJetNumeric: return ValueType::kDecimal;
    case kJetBigInt: return ValueType::kInt64;
    default: return ValueType::kUnknown;
  }
}

// A read table's cells, decoded from the file where its rows were found.
class TableCells final : public CellSource {
 public:
  TableCells(std::shared_ptr<const JetFile> file, std::uint16_t varColumnCount, std::vector<ColumnDefinition> columns,
             std::vector<RowLocation> rows)
      : file_(std::move(file)), rows_(*file_, varColumnCount), columns_(std::move(columns)), locations_(std::move(rows)) {}

  std::size_t RowCount() const override { return locations_.size(); }

  Value Decode(std::size_t row, std::size_t column) const override {
    const ColumnDefinition& c = columns_[column];
    return rows_.Decode(rows_.Locate(rows_.Bytes(locations_[row]), c), c);
  }

 private:
  std::shared_ptr<const JetFile> file_;
  RowReader rows_;
  std::vector<ColumnDefinition> columns_;
  std::vector<RowLocation> locations_;
};

class TableReader {
 public:
  TableReader(std::shared_ptr<const JetFile> file, std::uint32_t definitionPage)
      : file_(std::move(file)), layout_(file_->IsJet4() ? kJet4Layout : kJet3Layout), page_(definitionPage) {}

  TableRead Read(const GbkString& name, std::uint64_t longValueAllowance,
                 const std::optional<std::vector<GbkString>>& onlyColumns) {
    ReadDefinition();
    std::vector<ColumnDefinition> wanted;
    if (onlyColumns) {
      for (const auto& columnName : *onlyColumns) {
        const auto it = std::find_if(columns_.begin(), columns_.end(), [&](const ColumnDefinition& c) {
          return TextEqualsIgnoringCase(c.name, columnName);
        });
        if (it == columns_.end()) throw JetError("column missing");
        wanted.push_back(*it);
      }
    } else {
      wanted = columns_;
    }

    const RowReader rows(*file_, varColumnCount_);
    std::vector<RowLocation> locations;
    std::uint64_t longValueBytes = 0;
    for (const std::uint32_t dataPage : OwnedPages(rows)) {
      const std::uint8_t* page = file_->Page(dataPage);
      const ByteReader p(page, file_->PageSize());
      if (p.U8(0) != kDataPage || p.U32(kDataPageOwnerOffset) != page_) continue;  // not this table's page
      const std::uint16_t count = rows.RowCountOf(page);
      for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t flags = rows.RowFlags(page, i);
        if (flags & kDeletedOrMovedFlag) continue;
        RowLocation row = rows.RowOnPage(dataPage, count, i);
        if (flags & kOverflowFlag) row = FollowOverflow(rows, row);
        longValueBytes += CheckRow(rows, rows.Bytes(row), wanted);
        if (longValueBytes > longValueAllowance) throw JetError("long values beyond what the file can hold");
        locations.push_back(row);
      }
    }

    std::vector<TableColumn> tableColumns;
    for (const auto& c : wanted) tableColumns.push_back({c.name, ValueTypeOf(c.type), c.type == kJetMemo});
    auto cells = std::make_unique<const TableCells>(file_, varColumnCount_, std::move(wanted), std::move(locations));
    return {std::make_shared<Table>(name, std::move(tableColumns), std::move(cells)), longValueBytes};
  }

 private:
  // A moved row leaves a pointer to where it went.
  static RowLocation FollowOverflow(const RowReader& rows, RowLocation row) {
    for (int hop = 0; hop < kMaxOverflowHops; ++hop) {
      const Span bytes = rows.Bytes(row);
      std::uint16_t flags = 0;
      row = rows.PointedRow(ByteReader(bytes.data, bytes.size).U32(0), &flags);
      if (!(flags & kOverflowFlag) || (flags & kDeletedOrMovedFlag)) return row;
    }
    throw JetError("moved row chain too long");
  }

  // Checks every wanted cell of the row as decoding it would read it, long values only as
  // far as the row holds them; gives the bytes its long values may decode from.
  static std::uint64_t CheckRow(const RowReader& rows, Span row, const std::vector<ColumnDefinition>& wanted) {
    rows.CheckRow(row);
    std::uint64_t longValueBytes = 0;
    for (const ColumnDefinition& column : wanted) {
      const Cell cell = rows.Locate(row, column);
      if (cell.kind != Cell::Kind::kBytes) continue;
      if (column.type == kJetMemo) {
        longValueBytes += rows.DeclaredLongValueLength(cell.bytes);
      } else if (column.type == kJetOle && cell.bytes.size < kLongValueHeaderSize) {
        throw JetError("long value header cut short");
      }
    }
    return longValueBytes;
  }

  void ReadDefinition() {
    // A long definition goes on over further pages, each after its own header.
    std::vector<std::uint8_t> bytes;
    std::set<std::uint32_t> seen;
    std::uint32_t current = page_;
    while (current != 0) {
      if (!seen.insert(current).second || static_cast<int>(seen.size()) > kMaxDefinitionPages) {
        throw JetError("table definition pages loop");
      }
      const std::uint8_t* page = file_->Page(current);
      const ByteReader p(page, file_->PageSize());
      if (p.U8(0) != kTableDefinitionPage) throw JetError("not a table definition page");
      bytes.insert(bytes.end(), page + (bytes.empty() ? 0 : kDefinitionPageHeaderSize), page + file_->PageSize());
      current = p.U32(kNextDefinitionPageOffset);
    }
    const ByteReader d(bytes.data(), bytes.size());
    varColumnCount_ = d.U16(layout_.tdefVarColumns);
    const std::uint16_t columnCount = d.U16(layout_.tdefColumns);
    const std::uint32_t realIndexes = d.U32(layout_.tdefRealIndexes);
    usageMap_ = d.U32(layout_.tdefUsageMap);
    if (realIndexes > bytes.size()) throw JetError("index count beyond the definition");
    std::size_t pos = layout_.tdefHeaderSize + realIndexes * layout_.realIndexEntry;
    d.Require(pos, static_cast<std::size_t>(columnCount) * layout_.columnEntry);
    columns_.resize(columnCount);
    for (std::uint16_t c = 0; c < columnCount; ++c) {
      const std::size_t e = pos + static_cast<std::size_t>(c) * layout_.columnEntry;
      ColumnDefinition& column = columns_[c];
      column.type = d.U8(e);
      column.number = d.U16(e + layout_.colNumber);
      column.varIndex = d.U16(e + layout_.colVarIndex);
      column.fixed = (d.U8(e + layout_.colFlags) & kFixedLengthColumn) != 0;
      column.fixedOffset = d.U16(e + layout_.colFixedOffset);
      column.size = d.U16(e + layout_.colSize);
      column.scale = d.U8(e + layout_.colScale);
    }
    pos += static_cast<std::size_t>(columnCount) * layout_.columnEntry;
    for (auto& column : columns_) {
      std::size_t length = 0;
      if (file_->IsJet4()) {
        length = d.U16(pos);
        pos += 2;
      } else {
        length = d.U8(pos);
        pos += 1;
      }
      d.Require(pos, length);
      column.name = DecodeJetText(d.Data() + pos, length, file_->IsJet4());
      pos += length;
    }
    std::stable_sort(columns_.begin(), columns_.end(),
                     [](const ColumnDefinition& a, const ColumnDefinition& b) { return a.number < b.number; });
  }

  // The pages the table's usage map marks, in page order.
  std::vector<std::uint32_t> OwnedPages(const RowReader& rows) const {
    const Span map = rows.Bytes(rows.PointedRow(usageMap_));
    const ByteReader m(map.data, map.size);
    std::vector<std::uint32_t> pages;
    const std::uint32_t pageCount = file_->PageCount();
    const std::uint8_t kind = m.U8(0);
    if (kind == kInlineUsageMap) {
      // Inline: a first page number, then one bit a page.
      const std::uint32_t first = m.U32(1);
      AppendMarkedPages(map.data + kInlineMapBitmapOffset, map.size - kInlineMapBitmapOffset, first, pageCount, pages);
    } else if (kind == kReferenceUsageMap) {
      // By reference: bitmap pages, each covering the next run of pages.
      const std::uint64_t perMapPage = (file_->PageSize() - kUsageBitmapOffset) * 8;
      for (std::size_t j = 0; 1 + 4 * j + 4 <= map.size; ++j) {
        const std::uint32_t mapPage = m.U32(1 + 4 * j);
        if (mapPage == 0) continue;
        const std::uint8_t* bitmap = file_->Page(mapPage);
        if (bitmap[0] != kUsageBitmapPage) throw JetError("usage map names a page that is no bitmap");
        AppendMarkedPages(bitmap + kUsageBitmapOffset, file_->PageSize() - kUsageBitmapOffset, j * perMapPage,
                          pageCount, pages);
      }
    } else {
      throw JetError("unknown usage map");
    }
    return pages;
  }

  std::shared_ptr<const JetFile> file_;
  const Layout& layout_;
  std::uint32_t page_;
  std::uint16_t varColumnCount_ = 0;
  std::uint32_t usageMap_ = 0;
  std::vector<ColumnDefinition> columns_;
};

}  // namespace

TableRead ReadJetTable(std::shared_ptr<const JetFile> file, std::uint32_t definitionPage, const GbkString& name,
                       std::uint64_t longValueAllowance, const std::optional<std::vector<GbkString>>& onlyColumns) {
  TableReader reader(std::move(file), definitionPage);
  return reader.Read(name, longValueAllowance, onlyColumns);
}

}  // namespace quorvel::herbdb
