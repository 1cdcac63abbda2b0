#pragma once

// Reads a table of a Jet file: its definition page(s), the data pages its usage map lists,
// and every live row, long values included. Throws JetError when any of it is damaged, so
// a table is either read whole or not at all.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "herbdb/jet/jet_file.h"
#include "herbdb/jet/table.h"

namespace quorvel::herbdb {

// The table whose definition starts on `definitionPage`, under `name`. With `onlyColumns`,
// just those columns (by stored name, ignoring case) are read, in that order; a missing one
// is an error.
std::shared_ptr<Table> ReadJetTable(const JetFile& file, std::uint32_t definitionPage, const GbkString& name,
                                    const std::optional<std::vector<GbkString>>& onlyColumns = std::nullopt);

}  // namespace quorvel::herbdb
