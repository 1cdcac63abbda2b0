/*
 * Supplies the field sets of the search benchmarks, types them into the real form and writes the
 * same search for libmdbsql. ConditionsAgree reads the form, so FillAdvancedFields has to run
 * first with the same fields.
 */
#include "advanced_search_fields.h"

#include <algorithm>

#include "advanced_condition.h"
#include "ui/operations.h"

namespace quorvel::bench {

namespace {
constexpr int kFirstFieldTag = 3;
constexpr int kLastFieldTag = 14;

// The cast to a reference throws std::bad_cast when the unit with this tag is no edit box.
ui::EditBox& FieldOfTag(MainForm& form, int tag) {
  return dynamic_cast<ui::EditBox&>(ui::FindUnitByTag(form.window, tag));
}

std::string WithoutBrackets(std::string text) {
  std::erase_if(text, [](char c) { return c == '[' || c == ']'; });
  return text;
}
}  // namespace

SearchFields PatternSearchFields() { return {{3, "功能主治", "清热"}}; }

SearchFields TwelveFieldSearchFields() {
  return {
      {3, "功能主治", "。"}, {4, "性味", "。"},      {5, "采制", "。"},       {6, "类别", "药"},
      {7, "药物名称", "草"}, {8, "生长地", "。"},    {9, "来源", "本品为"},   {10, "英文名称", "Herb"},
      {11, "别名", "草"},    {12, "化学成分", "。"}, {13, "植物形态1", "。"}, {14, "附注", "。"},
  };
}

SearchFields EmptySearchFields() { return {}; }

void FillAdvancedFields(MainForm& form, const SearchFields& fields) {
  // Runs over all the tags, not just the listed fields, so no text of an earlier set stays in the
  // condition.
  for (int tag = kFirstFieldTag; tag <= kLastFieldTag; ++tag) {
    const auto field = std::find_if(fields.begin(), fields.end(), [tag](const SearchField& f) { return f.tag == tag; });
    FieldOfTag(form, tag).SetText(field == fields.end() ? GbkString() : Gbk(field->text));
  }
}

std::string MdbSqlCondition(const SearchFields& fields) {
  if (fields.empty()) return "[药物名称] like '%%'";
  std::string condition;
  for (const SearchField& field : fields) {
    if (!condition.empty()) condition += " and ";
    // {3, "功能主治", "清热"} becomes [功能主治] like '%清热%'. The text goes in as it is, so it must hold no
    // single quote.
    condition += "[" + std::string(field.column) + "] like '%" + field.text + "%'";
  }
  return condition;
}

bool ConditionsAgree(MainForm& form, const SearchFields& fields) {
  return GbkToUtf8(BuildAdvancedCondition(form.window)) == WithoutBrackets(MdbSqlCondition(fields));
}

}  // namespace quorvel::bench
