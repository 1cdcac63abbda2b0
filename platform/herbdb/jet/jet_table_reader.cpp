#include "herbdb/jet/jet_table_reader.h"

#include <algorithm>
#include <set>
#include <unordered_map>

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

// The data pages a table's rows lie on, copied out of the file as the table is read.
// Statements decode the rows from here: were they read where the file is mapped, the pages
// around them (mostly long values) would come into memory with them.
class TablePages {
 public:
  TablePages(std::size_t pageSize, std::size_t expected) : pageSize_(pageSize) { bytes_.reserve(expected * pageSize); }

  // The index of the file's page among the kept ones; `bytes` are kept unless it is already.
  std::uint32_t Keep(std::uint32_t number, const std::uint8_t* bytes) {
    const auto [it, added] = indexes_.try_emplace(number, static_cast<std::uint32_t>(indexes_.size()));
    if (added) bytes_.insert(bytes_.end(), bytes, bytes + pageSize_);
    return it->second;
  }
  const std::uint8_t* Page(std::uint32_t index) const { return bytes_.data() + index * pageSize_; }

  // Done adding: gives back room reserved for pages that were not the table's.
  void Finish() {
    indexes_.clear();
    if (bytes_.capacity() > bytes_.size() + bytes_.size() / 4) bytes_.shrink_to_fit();
  }

 private:
  std::size_t pageSize_;
  std::vector<std::uint8_t> bytes_;
  std::unordered_map<std::uint32_t, std::uint32_t> indexes_;  // file page number to index
};

// Where a row of the table lies: a kept page and a place on it.
struct StoredRow {
  std::uint32_t page = 0;
  RowPlace place;
};

// A read table's cells, decoded from its kept pages where its rows were found.
class TableCells final : public CellSource {
 public:
  TableCells(std::shared_ptr<const JetFile> file, std::uint16_t varColumnCount, std::vector<ColumnDefinition> columns,
             TablePages pages, std::vector<StoredRow> rows)
      : file_(std::move(file)),
        reader_(*file_, varColumnCount),
        columns_(std::move(columns)),
        pages_(std::move(pages)),
        rows_(std::move(rows)) {}

  std::size_t RowCount() const override { return rows_.size(); }

  Value Decode(std::size_t row, std::size_t column) const override {
    const ColumnDefinition& c = columns_[column];
    const StoredRow& r = rows_[row];
    return reader_.Decode(reader_.Locate(r.place.On(pages_.Page(r.page)), c), c);
  }

 private:
  std::shared_ptr<const JetFile> file_;
  RowReader reader_;
  std::vector<ColumnDefinition> columns_;
  TablePages pages_;
  std::vector<StoredRow> rows_;
};

class TableReader {
 public:
  TableReader(std::shared_ptr<const JetFile> file, std::uint32_t definitionPage)
      : file_(std::move(file)), layout_(file_->IsJet4() ? kJet4Layout : kJet3Layout), page_(definitionPage) {}

  TableRead Read(const GbkString& name, std::uint64_t longValueAllowance, std::shared_ptr<KeptColumnBudget> keptColumns,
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
    const std::vector<std::uint32_t> owned = OwnedPages(rows);
    TablePages pages(file_->PageSize(), owned.size());
    std::vector<StoredRow> stored;
    std::vector<std::uint8_t> page(file_->PageSize());
    std::uint64_t longValueBytes = 0;
    for (const std::uint32_t dataPage : owned) {
      file_->CopyPage(dataPage, page.data());
      const ByteReader p(page.data(), page.size());
      if (p.U8(0) != kDataPage || p.U32(kDataPageOwnerOffset) != page_) continue;  // not this table's page
      const std::uint16_t count = rows.RowCountOf(page.data());
      for (std::uint16_t i = 0; i < count; ++i) {
        const std::uint16_t flags = rows.RowFlags(page.data(), i);
        if (flags & kDeletedOrMovedFlag) continue;
        const RowPlace place = rows.RowOnPage(page.data(), count, i);
        const StoredRow row = (flags & kOverflowFlag) ? FollowOverflow(rows, place.On(page.data()), pages)
                                                      : StoredRow{pages.Keep(dataPage, page.data()), place};
        longValueBytes += CheckRow(rows, row.place.On(pages.Page(row.page)), wanted);
        if (longValueBytes > longValueAllowance) throw JetError("long values beyond what the file can hold");
        stored.push_back(row);
      }
    }
    pages.Finish();

    std::vector<TableColumn> tableColumns;
    for (const auto& c : wanted) tableColumns.push_back({c.name, ValueTypeOf(c.type), c.type == kJetMemo});
    auto cells = std::make_unique<const TableCells>(file_, varColumnCount_, std::move(wanted), std::move(pages),
                                                    std::move(stored));
    return {std::make_shared<Table>(name, std::move(tableColumns), std::move(cells), std::move(keptColumns)),
            longValueBytes};
  }

 private:
  // A moved row leaves a pointer to where it went; the page it went to is kept with the
  // table's own.
  StoredRow FollowOverflow(const RowReader& rows, Span moved, TablePages& pages) const {
    std::vector<std::uint8_t> page(file_->PageSize());
    Span bytes = moved;
    for (int hop = 0; hop < kMaxOverflowHops; ++hop) {
      const std::uint32_t pointer = ByteReader(bytes.data, bytes.size).U32(0);
      file_->CopyPage(PointerPage(pointer), page.data());
      std::uint16_t flags = 0;
      const RowPlace place = rows.PointedRow(page.data(), pointer, &flags);
      if (!(flags & kOverflowFlag) || (flags & kDeletedOrMovedFlag)) {
        return {pages.Keep(PointerPage(pointer), page.data()), place};
      }
      bytes = place.On(page.data());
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
    const std::uint8_t* mapPage = file_->Page(PointerPage(usageMap_));
    const Span map = rows.PointedRow(mapPage, usageMap_).On(mapPage);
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
                       std::uint64_t longValueAllowance, std::shared_ptr<KeptColumnBudget> keptColumns,
                       const std::optional<std::vector<GbkString>>& onlyColumns) {
  TableReader reader(std::move(file), definitionPage);
  return reader.Read(name, longValueAllowance, std::move(keptColumns), onlyColumns);
}

}  // namespace quorvel::herbdb
