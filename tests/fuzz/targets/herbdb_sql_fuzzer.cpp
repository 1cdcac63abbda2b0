// The herb database's SQL: any statement text is parsed, bound to a drug_zb-shaped table
// and run, every field of the result is read, and the same text is tried as a find
// criterion and as a LIKE pattern. Nothing may crash or trip a sanitizer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "herbdb/sql/find_criterion.h"
#include "herbdb/sql/query.h"
#include "herbdb/units/field_text.h"

namespace {

using quorvel::herbdb::Table;
using quorvel::herbdb::Value;
using quorvel::herbdb::ValueType;

std::shared_ptr<const Table> MakeTable() {
  // Names in GBK: 药物名称, 类别, 植物形态1, 植物形态2, LB.
  std::vector<std::vector<Value>> rows = {
      {Value::Text("\xC2\xE9\xBB\xC6"), Value::Text("a'b"), Value::Text("x"), Value::Null(),
       Value::Integer(ValueType::kInt32, 10), Value::Real(ValueType::kDateTime, 44568.5),
       Value::Integer(ValueType::kBoolean, 1), Value::Integer(ValueType::kBinary, 3)},
      {Value::Null(), Value::Text(""), Value::Null(), Value::Text("\x9B\x5F\x81\x41"),
       Value::Integer(ValueType::kInt32, -1), Value::Real(ValueType::kDateTime, -1e300),
       Value::Integer(ValueType::kBoolean, 0), Value::Null()},
      {Value::Text("Herb ABC %_[]"), Value::Text("\xA3\xC1"), Value::Text("long text long text"), Value::Text("y"),
       Value::Null(), Value::Null(), Value::Integer(ValueType::kBoolean, 1), Value::Integer(ValueType::kBinary, 0)},
  };
  // The plant forms are memos, read at each use; the other texts are kept decoded.
  auto table = std::make_shared<Table>(
      "drug_zb",
      std::vector<quorvel::herbdb::TableColumn>{{"\xD2\xA9\xCE\xEF\xC3\xFB\xB3\xC6", ValueType::kText},
                                                {"\xC0\xE0\xB1\xF0", ValueType::kText},
                                                {"\xD6\xB2\xCE\xEF\xD0\xCE\xCC\xAC" "1", ValueType::kText, true},
                                                {"\xD6\xB2\xCE\xEF\xD0\xCE\xCC\xAC" "2", ValueType::kText, true},
                                                {"LB", ValueType::kInt32},
                                                {"d", ValueType::kDateTime},
                                                {"b", ValueType::kBoolean},
                                                {"o", ValueType::kBinary}},
      std::make_unique<quorvel::herbdb::HeldCells>(std::move(rows)));
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::shared_ptr<const Table> table = MakeTable();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto load = [](std::string_view name) -> std::shared_ptr<const Table> {
    if (name == "drug_zb") return table;
    if (name == "damaged") throw quorvel::herbdb::QueryError{"damaged"};
    return nullptr;
  };
  const auto outcome = quorvel::herbdb::RunSelect(text, load);
  const auto result = outcome.result ? outcome.result : quorvel::herbdb::ResultSet::WholeTable(table);
  for (std::size_t r = 0; r < result->RowCount(); ++r) {
    for (std::size_t f = 0; f < result->FieldCount(); ++f) {
      Value scratch;
      std::string shown;
      quorvel::herbdb::FieldText(result->FieldValue(r, f, scratch), shown);
    }
  }
  if (const auto criterion = quorvel::herbdb::ParseFindCriterion(text, *result)) {
    for (std::size_t r = 0; r < result->RowCount(); ++r) quorvel::herbdb::MeetsCriterion(*criterion, *result, r);
  }
  for (const auto syntax : {quorvel::herbdb::LikePattern::Syntax::kSql, quorvel::herbdb::LikePattern::Syntax::kFilter}) {
    const quorvel::herbdb::LikePattern pattern(text, syntax);
    pattern.Matches("Herb ABC \xC2\xE9\xBB\xC6 \x9B\x5F\x81\x41 50% a_b [x]");
    pattern.Matches(text);
  }
  return 0;
}
