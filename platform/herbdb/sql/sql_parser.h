#pragma once

// Parses the Jet SQL the program sends: SELECT with a list of columns, * and expressions
// joined with &, aliases, one table, and a WHERE condition of comparisons, LIKE, IS NULL,
// AND, OR, NOT and parentheses.

#include <memory>
#include <string_view>
#include <vector>

#include "herbdb/sql/sql_ast.h"
#include "herbdb/sql/sql_lexer.h"

namespace quorvel::herbdb {

struct ParsedStatement {
  std::unique_ptr<SelectStatement> statement;  // null on an error
  GbkString error;                             // the database's description of it
};

ParsedStatement ParseSelect(std::string_view sql);

// A condition on its own, as a record-set filter or find takes it; null when it is not one.
std::unique_ptr<Expr> ParseCondition(std::string_view text);

}  // namespace quorvel::herbdb
