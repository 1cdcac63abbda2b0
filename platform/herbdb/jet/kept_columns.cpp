/*
 * Charges memo texts against one byte limit and frees whole columns to stay within it. A reader
 * gets its column from Use, looks rows up without a lock, and hands Keep what it had to decode;
 * both ask MakeRoom before they allocate or charge anything. A column dropped by Forget lives on
 * while a reader holds it, but takes no further texts.
 */
#include "herbdb/jet/kept_columns.h"

#include <algorithm>

namespace quorvel::herbdb {

namespace {

// What the allocator adds to each block and text.
constexpr std::uint64_t kAllocationOverhead = 16;

}  // namespace

KeptColumn::KeptColumn(std::size_t column, std::size_t rows)
    : column_(column), blockCount_(BlockCount(rows)), blocks_(std::make_unique<std::atomic<Block*>[]>(blockCount_)) {}

KeptColumn::~KeptColumn() {
  for (std::size_t b = 0; b < blockCount_; ++b) delete blocks_[b].load(std::memory_order_relaxed);
}

// The charge for a column with no texts yet: 1000 rows need 16 block pointers, and the blocks are
// charged as Keep makes them.
std::uint64_t KeptColumnBudget::ColumnBytes(std::size_t rows) {
  return sizeof(KeptColumn) + KeptColumn::BlockCount(rows) * sizeof(std::atomic<KeptColumn::Block*>) +
         kAllocationOverhead;
}

std::shared_ptr<const KeptColumn> KeptColumnBudget::Use(const void* owner, std::size_t column, std::size_t rows) {
  const std::lock_guard lock(mutex_);
  const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.owner == owner && e.kept->Column() == column;
  });
  if (found != entries_.end()) {
    entries_.splice(entries_.end(), entries_, found);
    return entries_.back().kept;
  }
  const std::uint64_t bytes = ColumnBytes(rows);
  if (!MakeRoom(bytes, nullptr)) return nullptr;
  auto kept = std::make_shared<KeptColumn>(column, rows);
  kept->bytes_ = bytes;
  used_ += bytes;
  entries_.push_back({owner, kept});
  return kept;
}

const Value* KeptColumnBudget::Keep(const KeptColumn& column, std::size_t row, Value& value) {
  const std::lock_guard lock(mutex_);
  // Another thread may have kept the row since the caller looked.
  if (const Value* kept = column.Find(row)) return kept;
  // Drop has already taken this column's bytes off, so a later charge would never be given back.
  if (!column.inBudget_) return nullptr;
  std::atomic<KeptColumn::Block*>& slot = column.blocks_[row / KeptColumn::kBlockRows];
  KeptColumn::Block* block = slot.load(std::memory_order_relaxed);
  const std::uint64_t blockBytes = block == nullptr ? sizeof(KeptColumn::Block) + kAllocationOverhead : 0;
  const std::uint64_t bytes = blockBytes + value.text.capacity() + kAllocationOverhead;
  if (!MakeRoom(bytes, &column)) return nullptr;
  if (block == nullptr) {
    block = new KeptColumn::Block;
    // Find takes no lock: release order lets it see the block fully built.
    slot.store(block, std::memory_order_release);
  }
  Value& kept = block->values[row % KeptColumn::kBlockRows];
  kept = std::move(value);
  // Set last, so that Find never meets a half-moved value. Row 70 is bit 6 of block 1.
  block->kept.fetch_or(KeptColumn::Bit(row), std::memory_order_release);
  column.bytes_ += bytes;
  used_ += bytes;
  return &kept;
}

void KeptColumnBudget::Forget(const void* owner) {
  const std::lock_guard lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end();) {
    const auto next = std::next(it);
    if (it->owner == owner) Drop(it);
    it = next;
  }
}

bool KeptColumnBudget::MakeRoom(std::uint64_t bytes, const KeptColumn* using_) {
  if (used_ + bytes <= limit_) return true;
  // Only the budget holds a column whose count is one; a holder takes its copy under the
  // lock, so the count cannot rise from one meanwhile.
  const auto droppable = [&](const Entry& e) { return e.kept.get() != using_ && e.kept.use_count() == 1; };
  // Summed before anything is dropped: with limit 100, used 90 and freeable 15, a request for 30
  // fails and costs no column.
  std::uint64_t freeable = 0;
  for (const Entry& e : entries_) {
    if (droppable(e)) freeable += e.kept->bytes_;
  }
  if (used_ - freeable + bytes > limit_) return false;
  // Needs no check for the list's end: the sum above proves that enough can be dropped.
  for (auto it = entries_.begin(); used_ + bytes > limit_;) {
    const auto next = std::next(it);
    if (droppable(*it)) Drop(it);
    it = next;
  }
  return true;
}

// Reads and marks the column before erase, which may destroy it.
void KeptColumnBudget::Drop(std::list<Entry>::iterator entry) {
  used_ -= entry->kept->bytes_;
  entry->kept->inBudget_ = false;
  entries_.erase(entry);
}

}  // namespace quorvel::herbdb
