#pragma once

// The criterion of a record-set find: one field, a comparison (= <> < > <= >= LIKE) and a
// value, such as "LB=010" (the number 10: the digits are decimal) or "名称 LIKE '麻*'".

#include <optional>
#include <string_view>

#include "herbdb/sql/like_pattern.h"
#include "herbdb/sql/result_set.h"

namespace quorvel::herbdb {

struct FindCriterion {
  int field = -1;
  CompareOp op = CompareOp::kEqual;
  bool like = false;
  Value value;
  LikePattern pattern;
};

// Nothing when the text is no criterion of that form on a field of the record set.
std::optional<FindCriterion> ParseFindCriterion(std::string_view text, const ResultSet& result);

bool MeetsCriterion(const FindCriterion& criterion, const ResultSet& result, std::size_t row);

}  // namespace quorvel::herbdb
