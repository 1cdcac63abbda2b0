/*
 * Turns the plain test data of HerbData into an in-memory Jet database with the tables the program
 * reads. Column layouts come from herbtables, and rows are added in the order given, with keys
 * counted from 1 in each table. The file itself is written by the caller.
 */
#include "herb_fixture.h"

#include "herb_tables.h"

namespace quorvel::testing {

namespace {
// Keeps NULL apart from an empty string, which is stored as a text.
jet::Value TextOrNull(const std::optional<std::string>& text) {
  if (!text) return std::monostate{};
  return *text;
}
}  // namespace

const std::vector<std::string>& DrugColumns() {
  static const std::vector<std::string> columns = [] {
    std::vector<std::string> names;
    const jet::Table table = herbtables::DrugTable();
    // Starts at 1 to skip the key, so name and category become entries 0 and 1 of the result.
    for (size_t i = 1; i < table.columns.size(); ++i) names.push_back(table.columns[i].name);
    return names;
  }();
  return columns;
}

jet::Database HerbDatabase(const HerbData& data, const std::string& password) {
  jet::Database database{password, {}};

  jet::Table drugs = herbtables::DrugTable();
  std::int32_t key = 1;
  for (const auto& herb : data.herbs) {
    std::vector<jet::Value> row{key++, herb.name, herb.category};
    // Name and category are already in the row, so the remaining columns start at 2. A column the
    // herb does not list and one listed without a value both become NULL.
    for (size_t i = 2; i < DrugColumns().size(); ++i) {
      const auto found = herb.columns.find(DrugColumns()[i]);
      row.push_back(found == herb.columns.end() ? jet::Value{} : TextOrNull(found->second));
    }
    drugs.rows.push_back(std::move(row));
  }
  database.tables.push_back(std::move(drugs));

  // Leaving the table out altogether, unlike adding it without rows, makes the program's query
  // fail.
  if (data.withCategoryTable) {
    jet::Table categories = herbtables::CategoryTable();
    key = 1;
    for (const auto& category : data.categories) categories.rows.push_back({key++, TextOrNull(category)});
    database.tables.push_back(std::move(categories));
  }

  if (data.withHelpTables) {
    jet::Table titles = herbtables::HelpTopicTable();
    key = 1;
    for (const auto& title : data.helpTitles) titles.rows.push_back({key++, title});
    database.tables.push_back(std::move(titles));

    jet::Table texts = herbtables::HelpTextTable();
    key = 1;
    // The row's own key is separate from the topic number, so a topic may have several rows or
    // none.
    for (const auto& help : data.helpTexts) texts.rows.push_back({key++, TextOrNull(help.text), help.topic});
    database.tables.push_back(std::move(texts));
  }
  return database;
}

}  // namespace quorvel::testing
