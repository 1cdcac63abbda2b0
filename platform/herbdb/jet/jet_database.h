#pragma once

// One Jet database file as read into memory, with its table catalogue. Tables are read on
// first use and kept: the file's bytes never change once read.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "herbdb/jet/jet_file.h"
#include "herbdb/jet/table.h"

namespace quorvel::herbdb {

class JetDatabase {
 public:
  // Throws JetError when the bytes are no Jet database or its catalogue is damaged.
  explicit JetDatabase(std::vector<std::uint8_t> bytes);

  bool PasswordMatches(const GbkString& password) const { return file_.PasswordMatches(password); }

  // The table of that name (ignoring case), whole; nullptr when there is none. Throws
  // JetError when the table is damaged.
  std::shared_ptr<const Table> LoadTable(std::string_view name) const;

  // The tables' names in catalogue order.
  std::vector<GbkString> TableNames() const;

 private:
  JetFile file_;
  std::vector<std::pair<GbkString, std::uint32_t>> catalog_;  // name, definition page
  mutable std::mutex mutex_;
  mutable std::vector<std::pair<std::uint32_t, std::shared_ptr<const Table>>> tables_;
};

}  // namespace quorvel::herbdb
