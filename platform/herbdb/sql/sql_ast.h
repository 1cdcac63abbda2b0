#pragma once

// The parsed form of a SELECT statement and of its expressions.

#include <cstddef>
#include <memory>
#include <vector>

#include "herbdb/jet/kept_columns.h"
#include "herbdb/jet/value.h"
#include "herbdb/sql/like_pattern.h"
#include "text/gbk.h"

namespace quorvel::herbdb {

enum class CompareOp { kEqual, kNotEqual, kLess, kGreater, kLessOrEqual, kGreaterOrEqual };

struct Expr {
  enum class Kind {
    kColumn,   // name, with qualifier when written table.name
    kLiteral,  // literal: text or number
    kNull,
    kConcat,   // left & right
    kCompare,  // left op right
    kLike,     // left [NOT] LIKE right
    kIsNull,   // left IS [NOT] NULL
    kAnd,
    kOr,
    kNot,      // NOT left
  };
  Kind kind = Kind::kNull;
  CompareOp op = CompareOp::kEqual;
  bool negated = false;
  GbkString name;
  GbkString qualifier;
  Value literal;
  std::unique_ptr<Expr> left;
  std::unique_ptr<Expr> right;
  std::size_t begin = 0;  // byte span in the statement
  std::size_t end = 0;
  int height = 1;  // levels of the tree below and including this node

  // Filled in when the expression is bound to a table.
  int column = -1;                        // for kColumn
  bool condition = false;                 // true, false or unknown rather than a value
  ValueClass valueClass = ValueClass::kNull;
  std::unique_ptr<LikePattern> pattern;   // for kLike with a literal pattern
  bool equalBytes = false;                // for kCompare = and <> with a text literal whose
                                          // characters have no case variants: equal texts
                                          // are then equal byte for byte
  std::shared_ptr<const KeptColumn> kept; // for kColumn of a memo in a condition: its kept texts
};

struct SelectItem {
  bool star = false;
  std::unique_ptr<Expr> expr;
  bool aliased = false;
  GbkString alias;  // the field name the alias gives, as the database reports it
};

struct SelectStatement {
  std::vector<SelectItem> items;
  GbkString table;
  std::unique_ptr<Expr> where;
};

}  // namespace quorvel::herbdb
