/*
 * Stores long values outside their row and returns the header that points at them. Store puts
 * short data in one row and cuts longer data into a chain, adding all pieces first and linking
 * them afterwards. The scratch and chain buffers are members only to reuse their storage between
 * calls.
 */
#include "long_value_writer.h"

#include <algorithm>
#include <cstring>

#include "data_page.h"
#include "jetformat/byte_order.h"

namespace quorvel::jet {

using namespace jetformat;

namespace {

// A chain piece shorter than this goes on a fresh page rather than a nearly full one.
constexpr std::size_t kMinChunk = 256;

// `length` is the whole value's length, even for a chain, and must fit in 24 bits.
LongValueHeader MakeHeader(std::size_t length, std::uint8_t kind, std::uint32_t pageRow) {
  LongValueHeader header{};
  PutU24(header.data(), static_cast<std::uint32_t>(length));
  header[3] = kind;
  PutU32(header.data() + 4, pageRow);
  return header;
}

}  // namespace

LongValueHeader InlineLongValueHeader(std::size_t length) { return MakeHeader(length, kLongValueInline, 0); }

LongValueWriter::LongValueWriter(PageFile& file) : rows_(file, kLongValueOwner) {}

LongValueHeader LongValueWriter::Store(std::span<const std::uint8_t> data) {
  if (data.size() <= kMaxLongValueRow) {
    return MakeHeader(data.size(), kLongValueSingleRow, rows_.Add(data).PageRow());
  }
  chain_.clear();
  std::size_t done = 0;
  while (done < data.size()) {
    const std::size_t left = data.size() - done;
    // Also opens the first page, when the room is 0, and keeps the subtraction of 4 below from
    // wrapping.
    if (rows_.RoomOnCurrentPage() < 4 + std::min(left, kMinChunk)) rows_.StartNewPage();
    const std::size_t piece = std::min({left, rows_.RoomOnCurrentPage() - 4, kMaxLongValueChunk});
    scratch_.assign(4, 0);
    scratch_.insert(scratch_.end(), data.begin() + static_cast<std::ptrdiff_t>(done),
                    data.begin() + static_cast<std::ptrdiff_t>(done + piece));
    chain_.push_back(rows_.Add(scratch_));
    done += piece;
  }
  // A row's location is known only once it is added, hence the second pass. The last piece keeps
  // its zero pointer. Pointers are fetched here because adding pages can move the buffer.
  for (std::size_t i = 0; i + 1 < chain_.size(); ++i) PutU32(rows_.RowData(chain_[i]), chain_[i + 1].PageRow());
  return MakeHeader(data.size(), kLongValueChain, chain_.front().PageRow());
}

}  // namespace quorvel::jet
