#include "herbdb/jet/jet_table_reader.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "herbdb/jet/byte_reader.h"
#include "herbdb/jet/gbk_chars.h"
#include "herbdb/jet/jet_error.h"
#include "herbdb/jet/jet_text.h"
#include "jetformat/jet_format.h"

namespace quorvel::herbdb {

using namespace jetformat;

namespace {

constexpr std::uint16_t kOffsetMask = 0x1FFF;
constexpr std::uint16_t kDeletedOrMovedFlag = 0x8000;
constexpr std::uint16_t kOverflowFlag = 0x4000;
constexpr int kMaxDefinitionPages = 256;
constexpr int kMaxOverflowHops = 4;
constexpr int kMaxLongValueHops = 1 << 16;

struct ColumnDefinition {
  GbkString name;
  std::uint8_t type = 0;
  std::uint16_t number = 0;
  std::uint16_t varIndex = 0;
  bool fixed = false;
  std::uint16_t fixedOffset = 0;
  std::uint16_t size = 0;
  std::uint8_t scale = 0;
};

struct Span {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

// Adds the pages whose bits are set in a usage bitmap, bit 0 of its first byte standing for
// page `first`; pages past the file are left out.
void AppendMarkedPages(const std::uint8_t* bitmap, std::size_t bytes, std::uint64_t first, std::uint32_t pageCount,
                       std::vector<std::uint32_t>& pages) {
  for (std::size_t byte = 0; byte < bytes; ++byte) {
    if (bitmap[byte] == 0) continue;
    for (int bit = 0; bit < 8; ++bit) {
      if (!(bitmap[byte] & (1u << bit))) continue;
      const std::uint64_t page = first + byte * 8 + bit;
      if (page < pageCount) pages.push_back(static_cast<std::uint32_t>(page));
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

class TableReader {
 public:
  TableReader(const JetFile& file, std::uint32_t definitionPage)
      : file_(file),
        layout_(file.IsJet4() ? kJet4Layout : kJet3Layout),
        page_(definitionPage),
        text_(file.IsJet4()) {}

  std::shared_ptr<Table> Read(const GbkString& name, const std::optional<std::vector<GbkString>>& onlyColumns) {
    ReadDefinition();
    std::vector<const ColumnDefinition*> wanted;
    if (onlyColumns) {
      for (const auto& columnName : *onlyColumns) {
        const auto it = std::find_if(columns_.begin(), columns_.end(), [&](const ColumnDefinition& c) {
          return TextEqualsIgnoringCase(c.name, columnName);
        });
        if (it == columns_.end()) throw JetError("column missing");
        wanted.push_back(&*it);
      }
    } else {
      for (const auto& c : columns_) wanted.push_back(&c);
    }
    std::vector<TableColumn> tableColumns;
    for (const auto* c : wanted) tableColumns.push_back({c->name, ValueTypeOf(c->type)});
    auto table = std::make_shared<Table>(name, std::move(tableColumns));

    for (const std::uint32_t dataPage : OwnedPages()) {
      const std::uint8_t* page = file_.Page(dataPage);
      const ByteReader p(page, file_.PageSize());
      if (p.U8(0) != kDataPage || p.U32(kDataPageOwnerOffset) != page_) continue;  // not this table's page
      const std::uint16_t rows = RowCountOf(p);
      for (std::uint16_t i = 0; i < rows; ++i) {
        const std::uint16_t raw = p.U16(layout_.dataPageHeader + 2u * i);
        if (raw & kDeletedOrMovedFlag) continue;
        Span row = RowSpan(p, rows, i);
        if (raw & kOverflowFlag) row = FollowOverflow(row);
        table->AppendRow(CrackRow(row, wanted));
      }
    }
    return table;
  }

 private:
  std::uint16_t RowCountOf(const ByteReader& p) const {
    const std::uint16_t rows = p.U16(layout_.rowCountOffset);
    if (layout_.dataPageHeader + 2u * rows > file_.PageSize()) throw JetError("row table beyond its page");
    return rows;
  }

  // Row i of a data page runs from its offset to the previous row's offset.
  Span RowSpan(const ByteReader& p, std::uint16_t rows, std::uint16_t i) const {
    const std::size_t start = p.U16(layout_.dataPageHeader + 2u * i) & kOffsetMask;
    const std::size_t end = i == 0 ? file_.PageSize() : (p.U16(layout_.dataPageHeader + 2u * (i - 1)) & kOffsetMask);
    if (start < layout_.dataPageHeader + 2u * rows || start > end || end > file_.PageSize()) {
      throw JetError("row outside its page");
    }
    return {p.Data() + start, end - start};
  }

  // The row a page/row pointer names, on a data or long-value page, with its offset flags.
  Span PointedRow(std::uint32_t pointer, std::uint16_t* flags = nullptr) const {
    const std::uint8_t* page = file_.Page(PointerPage(pointer));
    const ByteReader p(page, file_.PageSize());
    if (p.U8(0) != kDataPage) throw JetError("pointer to a page that holds no rows");
    const std::uint16_t rows = RowCountOf(p);
    const auto row = static_cast<std::uint16_t>(PointerRow(pointer));
    if (row >= rows) throw JetError("pointer to a missing row");
    if (flags != nullptr) *flags = p.U16(layout_.dataPageHeader + 2u * row) & ~kOffsetMask;
    return RowSpan(p, rows, row);
  }

  // A moved row leaves a pointer to where it went.
  Span FollowOverflow(Span row) const {
    for (int hop = 0; hop < kMaxOverflowHops; ++hop) {
      std::uint16_t flags = 0;
      row = PointedRow(ByteReader(row.data, row.size).U32(0), &flags);
      if (!(flags & kOverflowFlag) || (flags & kDeletedOrMovedFlag)) return row;
    }
    throw JetError("moved row chain too long");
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
      const std::uint8_t* page = file_.Page(current);
      const ByteReader p(page, file_.PageSize());
      if (p.U8(0) != kTableDefinitionPage) throw JetError("not a table definition page");
      bytes.insert(bytes.end(), page + (bytes.empty() ? 0 : kDefinitionPageHeaderSize), page + file_.PageSize());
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
      if (file_.IsJet4()) {
        length = d.U16(pos);
        pos += 2;
      } else {
        length = d.U8(pos);
        pos += 1;
      }
      d.Require(pos, length);
      column.name = text_.Decode(d.Data() + pos, length);
      pos += length;
    }
    std::stable_sort(columns_.begin(), columns_.end(),
                     [](const ColumnDefinition& a, const ColumnDefinition& b) { return a.number < b.number; });
  }

  // The pages the table's usage map marks, in page order.
  std::vector<std::uint32_t> OwnedPages() const {
    const Span map = PointedRow(usageMap_);
    const ByteReader m(map.data, map.size);
    std::vector<std::uint32_t> pages;
    const std::uint32_t pageCount = file_.PageCount();
    const std::uint8_t kind = m.U8(0);
    if (kind == kInlineUsageMap) {
      // Inline: a first page number, then one bit a page.
      const std::uint32_t first = m.U32(1);
      AppendMarkedPages(map.data + kInlineMapBitmapOffset, map.size - kInlineMapBitmapOffset, first, pageCount, pages);
    } else if (kind == kReferenceUsageMap) {
      // By reference: bitmap pages, each covering the next run of pages.
      const std::uint64_t perMapPage = (file_.PageSize() - kUsageBitmapOffset) * 8;
      for (std::size_t j = 0; 1 + 4 * j + 4 <= map.size; ++j) {
        if (j * perMapPage >= pageCount) break;
        const std::uint32_t mapPage = m.U32(1 + 4 * j);
        if (mapPage == 0) continue;
        const std::uint8_t* bitmap = file_.Page(mapPage);
        if (bitmap[0] != kUsageBitmapPage) throw JetError("usage map names a page that is no bitmap");
        AppendMarkedPages(bitmap + kUsageBitmapOffset, file_.PageSize() - kUsageBitmapOffset, j * perMapPage, pageCount,
                          pages);
      }
    } else {
      throw JetError("unknown usage map");
    }
    return pages;
  }

  // The offsets of a row's variable columns (the end of the data last), from the row start.
  std::vector<std::size_t> VarOffsets(const ByteReader& r, std::size_t maskSize, std::size_t& rowVarColumns) const {
    std::vector<std::size_t> offsets;
    rowVarColumns = 0;
    if (varColumnCount_ == 0) return offsets;
    const std::size_t size = r.Size();
    if (file_.IsJet4()) {
      if (size < maskSize + 4) throw JetError("row too short");
      rowVarColumns = r.U16(size - maskSize - 2);
      for (std::size_t i = 0; i <= rowVarColumns; ++i) {
        if (size < maskSize + 4 + 2 * i) throw JetError("variable column table beyond the row");
        offsets.push_back(r.U16(size - maskSize - 4 - 2 * i));
      }
    } else {
      // One byte an offset; a jump table adds 256 where offsets pass a boundary.
      if (size < maskSize + 2) throw JetError("row too short");
      const std::size_t rowEnd = size - 1;
      rowVarColumns = r.U8(rowEnd - maskSize);
      std::size_t jumps = (size - 1) / 256;
      if (rowEnd < maskSize + jumps + 1) throw JetError("jump table beyond the row");
      const std::size_t columnPointer = rowEnd - maskSize - jumps - 1;
      if (columnPointer < rowVarColumns) throw JetError("variable column table beyond the row");
      if (jumps > 0 && (columnPointer - rowVarColumns) / 256 < jumps) --jumps;
      std::size_t used = 0;
      for (std::size_t i = 0; i <= rowVarColumns; ++i) {
        while (used < jumps && i == r.U8(rowEnd - maskSize - used - 1)) ++used;
        offsets.push_back(r.U8(columnPointer - i) + used * 256);
      }
    }
    return offsets;
  }

  std::vector<Value> CrackRow(Span row, const std::vector<const ColumnDefinition*>& wanted) {
    const ByteReader r(row.data, row.size);
    const std::size_t countSize = file_.IsJet4() ? 2 : 1;
    const std::size_t rowColumns = file_.IsJet4() ? r.U16(0) : r.U8(0);
    const std::size_t maskSize = (rowColumns + 7) / 8;
    if (row.size < countSize + maskSize) throw JetError("row too short");
    const std::size_t maskStart = row.size - maskSize;
    std::size_t rowVarColumns = 0;
    const std::vector<std::size_t> offsets = VarOffsets(r, maskSize, rowVarColumns);
    // Variable data ends where the offset table (or, without one, the null mask) starts.
    const std::size_t dataLimit = maskStart;

    std::vector<Value> values;
    values.reserve(wanted.size());
    for (const ColumnDefinition* column : wanted) {
      const bool present = column->number < rowColumns;
      const bool bit = present && (row.data[maskStart + column->number / 8] & (1u << (column->number % 8))) != 0;
      if (column->type == kJetBoolean) {
        values.push_back(Value::Integer(ValueType::kBoolean, bit ? 1 : 0));
        continue;
      }
      if (!present || !bit) {
        values.push_back(Value::Null());
        continue;
      }
      if (column->fixed) {
        const std::size_t start = countSize + column->fixedOffset;
        const std::size_t natural = NaturalSize(column->type);
        const std::size_t size = natural != 0 ? natural : column->size;
        if (start > dataLimit || size > dataLimit - start) throw JetError("fixed column beyond its row");
        values.push_back(DecodeValue(*column, row.data + start, size));
      } else {
        if (column->varIndex >= rowVarColumns) {
          values.push_back(Value::Null());
          continue;
        }
        const std::size_t start = offsets[column->varIndex];
        const std::size_t end = offsets[column->varIndex + 1u];
        if (start > end || end > dataLimit) throw JetError("variable column beyond its row");
        values.push_back(DecodeValue(*column, row.data + start, end - start));
      }
    }
    return values;
  }

  // A value by its column's type, whether it sits in the fixed area or among the variable
  // columns (some system tables keep numbers there).
  Value DecodeValue(const ColumnDefinition& column, const std::uint8_t* data, std::size_t size) {
    const ByteReader r(data, size);
    const std::size_t natural = NaturalSize(column.type);
    if (natural != 0 && size < natural) return Value::Null();
    switch (column.type) {
      case kJetByte:
        return Value::Integer(ValueType::kByte, r.U8(0));
      case kJetInteger:
        return Value::Integer(ValueType::kInt16, static_cast<std::int16_t>(r.U16(0)));
      case kJetLong:
        return Value::Integer(ValueType::kInt32, static_cast<std::int32_t>(r.U32(0)));
      case kJetCurrency:
        return Value::Integer(ValueType::kCurrency, static_cast<std::int64_t>(r.U64(0)));
      case kJetBigInt:
        return Value::Integer(ValueType::kInt64, static_cast<std::int64_t>(r.U64(0)));
      case kJetSingle:
        return Value::Real(ValueType::kSingle, r.F32(0));
      case kJetDouble:
        return Value::Real(ValueType::kDouble, r.F64(0));
      case kJetDateTime:
        return Value::Real(ValueType::kDateTime, r.F64(0));
      case kJetNumeric: {
        // A sign byte, then a 128-bit magnitude as four 32-bit words, the highest first.
        double magnitude = 0;
        for (int word = 0; word < 4; ++word) magnitude = magnitude * 4294967296.0 + r.U32(1 + 4 * word);
        const double value = magnitude / std::pow(10.0, column.scale) * ((r.U8(0) & 0x80) ? -1 : 1);
        return Value::Real(ValueType::kDecimal, value);
      }
      case kJetText:
        return Value::Text(text_.Decode(data, size));
      case kJetBinary:
        return Value::Integer(ValueType::kBinary, static_cast<std::int64_t>(size));
      case kJetOle:
        if (size < kLongValueHeaderSize) throw JetError("long value header cut short");
        return Value::Integer(ValueType::kBinary, r.U24(0));
      case kJetMemo: {
        const std::vector<std::uint8_t> bytes = LongValue(data, size);
        return Value::Text(text_.Decode(bytes.data(), bytes.size()));
      }
      default:
        return Value::Integer(ValueType::kUnknown, 0);
    }
  }

  static std::size_t NaturalSize(std::uint8_t type) {
    switch (type) {
      case kJetByte: return 1;
      case kJetInteger: return 2;
      case kJetLong:
      case kJetSingle: return 4;
      case kJetCurrency:
      case kJetBigInt:
      case kJetDouble:
      case kJetDateTime: return 8;
      case kJetGuid: return 16;
      case kJetNumeric: return 17;
      default: return 0;
    }
  }

  // A memo's bytes: inline after its header, in one long-value row, or in a chain of them,
  // each beginning with the pointer to the next.
  std::vector<std::uint8_t> LongValue(const std::uint8_t* data, std::size_t size) const {
    const ByteReader h(data, size);
    if (size < kLongValueHeaderSize) throw JetError("long value header cut short");
    const std::uint32_t length = h.U24(0);
    const std::uint8_t kind = h.U8(3);
    std::vector<std::uint8_t> bytes;
    if (kind & kLongValueInline) {
      const std::uint8_t* inlineData = data + kLongValueHeaderSize;
      bytes.assign(inlineData, inlineData + std::min<std::size_t>(length, size - kLongValueHeaderSize));
    } else if (kind & kLongValueSingleRow) {
      const Span row = PointedRow(h.U32(4));
      bytes.assign(row.data, row.data + std::min<std::size_t>(length, row.size));
    } else if (kind == kLongValueChain) {
      std::uint32_t pointer = h.U32(4);
      std::set<std::uint32_t> seen;
      while (pointer != 0 && bytes.size() < length) {
        if (!seen.insert(pointer).second || static_cast<int>(seen.size()) > kMaxLongValueHops) {
          throw JetError("long value chain loops");
        }
        const Span row = PointedRow(pointer);
        if (row.size < 4) throw JetError("long value row cut short");
        pointer = ByteReader(row.data, row.size).U32(0);
        const std::size_t take = std::min<std::size_t>(row.size - 4, length - bytes.size());
        bytes.insert(bytes.end(), row.data + 4, row.data + 4 + take);
      }
    } else {
      throw JetError("unknown long value kind");
    }
    return bytes;
  }

  const JetFile& file_;
  const Layout& layout_;
  std::uint32_t page_;
  JetTextDecoder text_;
  std::uint16_t varColumnCount_ = 0;
  std::uint32_t usageMap_ = 0;
  std::vector<ColumnDefinition> columns_;
};

}  // namespace

std::shared_ptr<Table> ReadJetTable(const JetFile& file, std::uint32_t definitionPage, const GbkString& name,
                                    const std::optional<std::vector<GbkString>>& onlyColumns) {
  TableReader reader(file, definitionPage);
  return reader.Read(name, onlyColumns);
}

}  // namespace quorvel::herbdb
