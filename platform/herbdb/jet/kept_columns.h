#pragma once

// Memo texts kept once a statement's condition has decoded them, so that a search run again
// over the same column finds them decoded. A memo column is kept row by row, as conditions
// read it. The kept texts of one file share a budget: a text that would pass it first drops
// the columns that conditions used least recently and that no statement holds, and is not
// kept when that does not make room. Any thread may read and keep: a kept row never
// changes while its column lives, and the budget is kept under its lock.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

#include "herbdb/jet/value.h"

namespace quorvel::herbdb {

// The kept texts of one memo column: each row's value once decoded, or none yet. The
// values lie in blocks of neighbouring rows, made as their first row is kept, so that a
// scan reads them in order.
class KeptColumn {
 public:
  KeptColumn(std::size_t column, std::size_t rows);
  ~KeptColumn();
  KeptColumn(const KeptColumn&) = delete;
  KeptColumn& operator=(const KeptColumn&) = delete;

  std::size_t Column() const { return column_; }
  // The row's kept value; null when it is not kept.
  const Value* Find(std::size_t row) const {
    const Block* block = blocks_[row / kBlockRows].load(std::memory_order_acquire);
    if (block == nullptr || !(block->kept.load(std::memory_order_acquire) & Bit(row))) return nullptr;
    return &block->values[row % kBlockRows];
  }

 private:
  friend class KeptColumnBudget;

  static constexpr std::size_t kBlockRows = 64;
  struct Block {
    std::atomic<std::uint64_t> kept{0};  // a bit a row, set once its value is in place
    Value values[kBlockRows];
  };
  static std::uint64_t Bit(std::size_t row) { return std::uint64_t{1} << (row % kBlockRows); }
  static std::size_t BlockCount(std::size_t rows) { return (rows + kBlockRows - 1) / kBlockRows; }

  std::size_t column_;
  std::size_t blockCount_;
  std::unique_ptr<std::atomic<Block*>[]> blocks_;
  // Under the budget's lock: what it is charged, and whether the budget still has it.
  mutable std::uint64_t bytes_ = 0;
  mutable bool inBudget_ = true;
};

class KeptColumnBudget {
 public:
  explicit KeptColumnBudget(std::uint64_t bytes) : limit_(bytes) {}
  KeptColumnBudget(const KeptColumnBudget&) = delete;
  KeptColumnBudget& operator=(const KeptColumnBudget&) = delete;

  // The kept texts of the owner's column (of `rows` rows), begun when there are none, now
  // the most recently used; null when not even an empty column fits. The holder keeps them
  // from being dropped.
  std::shared_ptr<const KeptColumn> Use(const void* owner, std::size_t column, std::size_t rows);
  // Keeps `value` as the row's, taking it, when there is room; gives the kept value (the
  // one kept first, when another thread was quicker), or null and leaves `value` as it is.
  const Value* Keep(const KeptColumn& column, std::size_t row, Value& value);
  // Drops the owner's columns, as it goes away.
  void Forget(const void* owner);

 private:
  struct Entry {
    const void* owner;
    std::shared_ptr<KeptColumn> kept;
  };

  // Room for `bytes` more, dropping the least recently used columns that nobody holds but
  // the budget (never `using`); false, dropping none, when that is not enough.
  bool MakeRoom(std::uint64_t bytes, const KeptColumn* using_);
  static std::uint64_t ColumnBytes(std::size_t rows);
  void Drop(std::list<Entry>::iterator entry);

  std::mutex mutex_;
  const std::uint64_t limit_;
  std::uint64_t used_ = 0;
  std::list<Entry> entries_;  // least recently used first
};

}  // namespace quorvel::herbdb
