#pragma once

// One Jet database file with its table catalogue. Tables are read on first use and kept:
// the file never changes while it is read (a file that does is read anew, see
// database_cache.h).

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "herbdb/jet/jet_file.h"
#include "herbdb/jet/mapped_file.h"
#include "herbdb/jet/table.h"

namespace quorvel::herbdb {

class JetDatabase {
 public:
  // Throw JetError when the bytes are no Jet database or its catalogue is damaged.
  explicit JetDatabase(std::vector<std::uint8_t> bytes);
  explicit JetDatabase(std::unique_ptr<MappedFile> mapping);

  bool PasswordMatches(const GbkString& password) const { return file_->PasswordMatches(password); }

  // The table of that name (ignoring case), whole; nullptr when there is none. Throws
  // JetError when the table is damaged.
  std::shared_ptr<const Table> LoadTable(std::string_view name) const;

  // The tables' names in catalogue order.
  std::vector<GbkString> TableNames() const;

  // True when the file was cut short while it was read: whatever was read from it since
  // may be wrong.
  bool LostPages() const { return file_->LostPages(); }

 private:
  explicit JetDatabase(std::shared_ptr<const JetFile> file);

  // The long values of a file's rows cannot declare more bytes than the file holds, since
  // no two values share their data; this many times the file's size leaves room to spare.
  static constexpr std::uint64_t kLongValueBytesPerFileByte = 2;
  // The memo texts that searches keep may take up to this share of the file's size: the
  // few columns a search reads, whatever the file holds besides.
  static constexpr std::uint64_t kFileBytesPerKeptTextByte = 2;

  std::shared_ptr<const JetFile> file_;
  std::vector<std::pair<GbkString, std::uint32_t>> catalog_;  // name, definition page
  mutable std::mutex mutex_;
  mutable std::vector<std::pair<std::uint32_t, std::shared_ptr<const Table>>> tables_;
  mutable std::uint64_t longValueAllowance_;  // what the tables not yet read may still hold
  std::shared_ptr<KeptColumnBudget> keptColumns_;
};

}  // namespace quorvel::herbdb
