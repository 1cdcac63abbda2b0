#include "advanced_condition.h"

#include <array>

#include "text/text_operations.h"
#include "ui/operations.h"

namespace quorvel {

namespace {
// The column each field searches, by position; the field of position i has tag i + 2.
constexpr std::array<const char*, 12> kSearchedColumns = {
    "功能主治", "性味", "采制", "类别", "药物名称", "生长地",
    "来源", "英文名称", "别名", "化学成分", "植物形态1", "附注",
};
constexpr int kFirstFieldTag = 3;
// " and " that the last pattern ends with.
constexpr int kTrailingAndLength = 5;
}  // namespace

GbkString BuildAdvancedCondition(ui::Window& window) {
  GbkString patterns;
  for (size_t i = 0; i < kSearchedColumns.size(); ++i) {
    auto& field = dynamic_cast<ui::EditBox&>(ui::FindUnitByTag(window, kFirstFieldTag + static_cast<int>(i)));
    const GbkString text = field.Text();
    if (text.empty()) continue;
    patterns += Gbk(kSearchedColumns[i]) + " like '%" + DoubleSingleQuotes(text) + "%' and ";
  }
  if (patterns.empty()) return Gbk("药物名称 like '%%'");
  return patterns.substr(0, patterns.size() - kTrailingAndLength);
}

}  // namespace quorvel
