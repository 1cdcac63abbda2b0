#pragma once

// Reads a table of a Jet file: its definition page(s), the data pages its usage map lists,
// and where each live row lies. Every row is checked as it is found, so a table is either
// read whole or not at all; the values themselves are decoded later, when a statement needs
// them (see Table). The data of long values (memos) lie on pages of their own, most of the
// file: they are not read here, only their headers in the rows, so that opening a table
// leaves them untouched; a damaged chain shows when its memo is decoded.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "herbdb/jet/jet_file.h"
#include "herbdb/jet/table.h"

namespace quorvel::herbdb {

struct TableRead {
  std::shared_ptr<Table> table;
  // The bytes its long values may decode from, as the headers in its rows declare them.
  std::uint64_t longValueBytes = 0;
};

// The table whose definition starts on `definitionPage`, under `name`. With `onlyColumns`,
// just those columns (by stored name, ignoring case) are read, in that order; a missing one
// is an error. Throws JetError when the table is damaged: also when a page it names (by its
// usage map, a row pointer or a long value's header) lies beyond the end of the file, and
// when its long values declare more than `longValueAllowance` bytes. The table keeps memo
// texts within `keptColumns`, when given.
TableRead ReadJetTable(std::shared_ptr<const JetFile> file, std::uint32_t definitionPage, const GbkString& name,
                       std::uint64_t longValueAllowance, std::shared_ptr<KeptColumnBudget> keptColumns,
                       const std::optional<std::vector<GbkString>>& onlyColumns = std::nullopt);

}  // namespace quorvel::herbdb
