#pragma once

// The advanced-search panel's fields as the search benchmarks fill them, and the same
// condition written for libmdbsql, so that both engines answer one question.

#include <string>
#include <vector>

#include "main_form.h"

namespace quorvel::bench {

// One filled field: its tag (3 to 14), the drug_zb column it searches and its text (UTF-8).
struct SearchField {
  int tag;
  const char* column;
  std::string text;
};
using SearchFields = std::vector<SearchField>;

// 清热 in 功能主治: a word of the indications, as a user looks one up.
SearchFields PatternSearchFields();
// All twelve fields filled, each with a text that the generator puts into nearly every
// row of its column except 药物名称 and 别名 (草 in both), so every column is matched and
// a few hundred medicines of 50,000 are hits.
SearchFields TwelveFieldSearchFields();
// No field filled: every medicine is a hit.
SearchFields EmptySearchFields();

// Writes the texts into the form's twelve fields, emptying the ones not listed.
void FillAdvancedFields(MainForm& form, const SearchFields& fields);

// "[column] like '%text%'" for each field, joined by " and "; "[药物名称] like '%%'" for
// none, as the program's condition is.
std::string MdbSqlCondition(const SearchFields& fields);

// Whether the program's condition for the form's fields is MdbSqlCondition without the
// brackets, i.e. both engines are asked the same.
bool ConditionsAgree(MainForm& form, const SearchFields& fields);

}  // namespace quorvel::bench
