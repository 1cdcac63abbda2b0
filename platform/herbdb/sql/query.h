#pragma once

// Runs a SELECT statement: parses it, reads its table, binds and checks it, and selects the
// rows in table order. The result stands complete or not at all.

#include <functional>
#include <memory>
#include <string_view>

#include "herbdb/sql/expression_eval.h"
#include "herbdb/sql/result_set.h"

namespace quorvel::herbdb {

// Gives the table of that name; null when there is none. May throw QueryError.
using TableLoader = std::function<std::shared_ptr<const Table>(std::string_view name)>;

struct QueryOutcome {
  std::shared_ptr<const ResultSet> result;  // null on an error
  GbkString error;                          // the database's description
};

// Throws JetError when a value the statement reads is damaged (a memo's data are read
// only as the statement reads them).
QueryOutcome RunSelect(std::string_view sql, const TableLoader& loadTable);

// The whole table, as a table-name source opens it.
QueryOutcome OpenWholeTable(std::string_view name, const TableLoader& loadTable);

}  // namespace quorvel::herbdb
