#include "herbdb/jet/kept_columns.h"

#include <algorithm>

namespace quorvel::herbdb {

namespace {

// What a kept value takes: the value, its text, and what the allocator adds to each.
constexpr std::uint64_t kAllocationOverhead = 16;
std::uint64_t KeptBytes(const Value& value) { return sizeof(Value) + value.text.capacity() + 2 * kAllocationOverhead; }

std::uint64_t ColumnBytes(std::size_t rows) {
  return sizeof(KeptColumn) + rows * sizeof(std::atomic<const Value*>) + kAllocationOverhead;
}

}  // namespace

KeptColumn::KeptColumn(std::size_t column, std::size_t rows)
    : column_(column), rowCount_(rows), rows_(std::make_unique<std::atomic<const Value*>[]>(rows)) {}

KeptColumn::~KeptColumn() {
  for (std::size_t row = 0; row < rowCount_; ++row) delete rows_[row].load(std::memory_order_relaxed);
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
  if (const Value* kept = column.rows_[row].load(std::memory_order_relaxed)) return kept;
  const std::uint64_t bytes = KeptBytes(value);
  if (!column.inBudget_ || !MakeRoom(bytes, &column)) return nullptr;
  const Value* kept = new Value(std::move(value));
  column.rows_[row].store(kept, std::memory_order_release);
  column.bytes_ += bytes;
  used_ += bytes;
  return kept;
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
  std::uint64_t freeable = 0;
  for (const Entry& e : entries_) {
    if (droppable(e)) freeable += e.kept->bytes_;
  }
  if (used_ - freeable + bytes > limit_) return false;
  for (auto it = entries_.begin(); used_ + bytes > limit_;) {
    const auto next = std::next(it);
    if (droppable(*it)) Drop(it);
    it = next;
  }
  return true;
}

void KeptColumnBudget::Drop(std::list<Entry>::iterator entry) {
  used_ -= entry->kept->bytes_;
  entry->kept->inBudget_ = false;
  entries_.erase(entry);
}

}  // namespace quorvel::herbdb
