#include "herbdb/jet/row_reader.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "herbdb/jet/byte_reader.h"
#include "herbdb/jet/jet_error.h"
#include "herbdb/jet/jet_text.h"
#include "herbdb/jet/recent_pages.h"

namespace quorvel::herbdb {

using namespace jetformat;

namespace {

constexpr std::uint16_t kOffsetMask = 0x1FFF;
constexpr int kMaxLongValueHops = 1 << 16;

std::size_t NaturalSize(std::uint8_t type) {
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

// The 12 bytes before a memo's data: its length (24 bits), its kind, and where the data
// lie when not in the row.
struct LongValueHeader {
  std::uint32_t length = 0;
  std::uint8_t kind = 0;
  std::uint32_t pointer = 0;
};

LongValueHeader ReadLongValueHeader(Span cell) {
  const ByteReader h(cell.data, cell.size);
  if (cell.size < kLongValueHeaderSize) throw JetError("long value header cut short");
  const std::uint8_t kind = h.U8(3);
  if (!(kind & (kLongValueInline | kLongValueSingleRow)) && kind != kLongValueChain) {
    throw JetError("unknown long value kind");
  }
  return {h.U24(0), kind, h.U32(4)};
}

}  // namespace

// A row's header as Jet lays it out: the column count first; at the end the null mask and,
// before it, the offsets of the variable columns (Jet 3: one byte each, with a jump table
// adding 256 where they pass a boundary).
class RowReader::View {
 public:
  View(Span row, bool jet4, std::uint16_t varColumnCount) : r_(row.data, row.size), jet4_(jet4) {
    countSize_ = jet4 ? 2 : 1;
    columns_ = jet4 ? r_.U16(0) : r_.U8(0);
    maskSize_ = (columns_ + 7) / 8;
    if (row.size < countSize_ + maskSize_) throw JetError("row too short");
    maskStart_ = row.size - maskSize_;
    if (varColumnCount == 0) return;
    const std::size_t size = row.size;
    if (jet4) {
      if (size < maskSize_ + 4) throw JetError("row too short");
      varColumns_ = r_.U16(size - maskSize_ - 2);
    } else {
      if (size < maskSize_ + 2) throw JetError("row too short");
      const std::size_t rowEnd = size - 1;
      varColumns_ = r_.U8(rowEnd - maskSize_);
      jumps_ = (size - 1) / 256;
      if (rowEnd < maskSize_ + jumps_ + 1) throw JetError("jump table beyond the row");
      columnPointer_ = rowEnd - maskSize_ - jumps_ - 1;
      if (columnPointer_ < varColumns_) throw JetError("variable column table beyond the row");
      if (jumps_ > 0 && (columnPointer_ - varColumns_) / 256 < jumps_) --jumps_;
    }
  }

  std::size_t CountSize() const { return countSize_; }
  std::size_t Columns() const { return columns_; }
  bool MaskBit(std::size_t number) const { return (r_.Data()[maskStart_ + number / 8] & (1u << (number % 8))) != 0; }
  std::size_t VarColumns() const { return varColumns_; }
  // Variable data ends where the offset table (or, without one, the null mask) starts.
  std::size_t DataLimit() const { return maskStart_; }

  // Where variable column i starts, from the row start; i == VarColumns() gives the end of
  // the variable data.
  std::size_t VarOffset(std::size_t i) const {
    const std::size_t size = r_.Size();
    if (jet4_) {
      if (size < maskSize_ + 4 + 2 * i) throw JetError("variable column table beyond the row");
      return r_.U16(size - maskSize_ - 4 - 2 * i);
    }
    const std::size_t rowEnd = size - 1;
    std::size_t used = 0;
    for (std::size_t k = 0; k <= i; ++k) {
      while (used < jumps_ && k == r_.U8(rowEnd - maskSize_ - used - 1)) ++used;
    }
    return r_.U8(columnPointer_ - i) + used * 256;
  }

 private:
  ByteReader r_;
  bool jet4_;
  std::size_t countSize_ = 0;
  std::size_t columns_ = 0;
  std::size_t maskSize_ = 0;
  std::size_t maskStart_ = 0;
  std::size_t varColumns_ = 0;
  std::size_t jumps_ = 0;
  std::size_t columnPointer_ = 0;
};

RowReader::RowReader(const JetFile& file, std::uint16_t varColumnCount)
    : file_(file), layout_(file.IsJet4() ? kJet4Layout : kJet3Layout), varColumnCount_(varColumnCount) {}

std::uint16_t RowReader::RowCountOf(const std::uint8_t* page) const {
  const std::uint16_t rows = ByteReader(page, file_.PageSize()).U16(layout_.rowCountOffset);
  if (layout_.dataPageHeader + 2u * rows > file_.PageSize()) throw JetError("row table beyond its page");
  return rows;
}

std::uint16_t RowReader::RowFlags(const std::uint8_t* page, std::uint16_t i) const {
  return ByteReader(page, file_.PageSize()).U16(layout_.dataPageHeader + 2u * i) & ~kOffsetMask;
}

// Row i of a data page runs from its offset to the previous row's offset.
RowPlace RowReader::RowOnPage(const std::uint8_t* page, std::uint16_t rows, std::uint16_t i) const {
  const ByteReader p(page, file_.PageSize());
  const std::size_t start = p.U16(layout_.dataPageHeader + 2u * i) & kOffsetMask;
  const std::size_t end = i == 0 ? file_.PageSize() : (p.U16(layout_.dataPageHeader + 2u * (i - 1)) & kOffsetMask);
  if (start < layout_.dataPageHeader + 2u * rows || start > end || end > file_.PageSize()) {
    throw JetError("row outside its page");
  }
  return {static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(end - start)};
}

RowPlace RowReader::PointedRow(const std::uint8_t* page, std::uint32_t pointer, std::uint16_t* flags) const {
  if (page[0] != kDataPage) throw JetError("pointer to a page that holds no rows");
  const std::uint16_t rows = RowCountOf(page);
  const auto row = static_cast<std::uint16_t>(PointerRow(pointer));
  if (row >= rows) throw JetError("pointer to a missing row");
  if (flags != nullptr) *flags = RowFlags(page, row);
  return RowOnPage(page, rows, row);
}

void RowReader::CheckRow(Span row) const {
  const View view(row, file_.IsJet4(), varColumnCount_);
  for (std::size_t i = 0; i <= view.VarColumns(); ++i) view.VarOffset(i);
}

Cell RowReader::Locate(Span row, const ColumnDefinition& column) const {
  const View view(row, file_.IsJet4(), varColumnCount_);
  const bool present = column.number < view.Columns();
  const bool bit = present && view.MaskBit(column.number);
  if (column.type == kJetBoolean) return {bit ? Cell::Kind::kTrue : Cell::Kind::kFalse, {}};
  if (!present || !bit) return {};
  const std::size_t dataLimit = view.DataLimit();
  if (column.fixed) {
    const std::size_t start = view.CountSize() + column.fixedOffset;
    const std::size_t natural = NaturalSize(column.type);
    const std::size_t size = natural != 0 ? natural : column.size;
    if (start > dataLimit || size > dataLimit - start) throw JetError("fixed column beyond its row");
    return {Cell::Kind::kBytes, {row.data + start, size}};
  }
  if (column.varIndex >= view.VarColumns()) return {};
  const std::size_t start = view.VarOffset(column.varIndex);
  const std::size_t end = view.VarOffset(column.varIndex + 1u);
  if (start > end || end > dataLimit) throw JetError("variable column beyond its row");
  return {Cell::Kind::kBytes, {row.data + start, end - start}};
}

// A value by its column's type, whether it sits in the fixed area or among the variable
// columns (some system tables keep numbers there).
Value RowReader::Decode(const Cell& cell, const ColumnDefinition& column) const {
  switch (cell.kind) {
    case Cell::Kind::kNull: return Value::Null();
    case Cell::Kind::kTrue: return Value::Integer(ValueType::kBoolean, 1);
    case Cell::Kind::kFalse: return Value::Integer(ValueType::kBoolean, 0);
    case Cell::Kind::kBytes: break;
  }
  const std::uint8_t* data = cell.bytes.data;
  const std::size_t size = cell.bytes.size;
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
      return Value::Text(DecodeJetText(data, size, file_.IsJet4()));
    case kJetBinary:
      return Value::Integer(ValueType::kBinary, static_cast<std::int64_t>(size));
    case kJetOle:
      if (size < kLongValueHeaderSize) throw JetError("long value header cut short");
      return Value::Integer(ValueType::kBinary, r.U24(0));
    case kJetMemo:
      return Value::Text(DecodeMemo(cell.bytes));
    default:
      return Value::Integer(ValueType::kUnknown, 0);
  }
}

std::size_t RowReader::DeclaredLongValueLength(Span cell) const {
  const LongValueHeader header = ReadLongValueHeader(cell);
  if (header.kind & kLongValueInline) return std::min<std::size_t>(header.length, cell.size - kLongValueHeaderSize);
  if (PointerPage(header.pointer) >= file_.PageCount()) throw JetError("long value beyond the end of the file");
  return header.length;
}

// A memo's bytes: inline after its header, in one long-value row, or in a chain of them,
// each beginning with the pointer to the next. One piece is decoded where it lies; a
// chain's pieces are joined first, since a character may straddle two of them (and the
// page of a piece is not kept once the next is read).
GbkString RowReader::DecodeMemo(Span cell) const {
  const LongValueHeader header = ReadLongValueHeader(cell);
  const bool jet4 = file_.IsJet4();
  if (header.kind & kLongValueInline) {
    const std::size_t length = std::min<std::size_t>(header.length, cell.size - kLongValueHeaderSize);
    return DecodeJetText(cell.data + kLongValueHeaderSize, length, jet4);
  }
  if (header.kind & kLongValueSingleRow) {
    const std::uint8_t* page = RecentPage(file_, PointerPage(header.pointer));
    const Span row = PointedRow(page, header.pointer).On(page);
    return DecodeJetText(row.data, std::min<std::size_t>(header.length, row.size), jet4);
  }
  std::vector<std::uint8_t> joined;
  std::uint32_t pointer = header.pointer;
  std::set<std::uint32_t> seen;
  while (pointer != 0 && joined.size() < header.length) {
    if (!seen.insert(pointer).second || static_cast<int>(seen.size()) > kMaxLongValueHops) {
      throw JetError("long value chain loops");
    }
    const std::uint8_t* page = RecentPage(file_, PointerPage(pointer));
    const Span row = PointedRow(page, pointer).On(page);
    if (row.size < 4) throw JetError("long value row cut short");
    pointer = ByteReader(row.data, row.size).U32(0);
    const std::size_t piece = std::min<std::size_t>(row.size - 4, header.length - joined.size());
    joined.insert(joined.end(), row.data + 4, row.data + 4 + piece);
  }
  return DecodeJetText(joined.data(), joined.size(), jet4);
}

}  // namespace quorvel::herbdb
