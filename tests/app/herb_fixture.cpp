#include "herb_fixture.h"

namespace quorvel::testing {

namespace {
jet::Column Long(const char* name) { return {name, jet::ColumnType::Long, 0}; }
jet::Column Text(const std::string& name, int size) { return {name, jet::ColumnType::Text, size}; }
jet::Column Memo(const std::string& name) { return {name, jet::ColumnType::Memo, 0}; }

jet::Value TextOrNull(const std::optional<std::string>& text) {
  if (!text) return std::monostate{};
  return *text;
}
}  // namespace

const std::vector<std::string>& DrugColumns() {
  static const std::vector<std::string> columns = {"药物名称", "类别", "英文名称", "别名",   "来源",
                                                   "植物形态1", "植物形态2", "生长地", "采制", "化学成分",
                                                   "性味",     "功能主治", "附注"};
  return columns;
}

jet::Database HerbDatabase(const HerbData& data, const std::string& password) {
  jet::Database database{password, {}};

  jet::Table drugs{"drug_zb", {Long("编号")}, {}};
  for (const auto& column : DrugColumns()) {
    drugs.columns.push_back(column == "药物名称" || column == "类别" ? Text(column, 50) : Memo(column));
  }
  std::int32_t key = 1;
  for (const auto& herb : data.herbs) {
    std::vector<jet::Value> row{key++, herb.name, herb.category};
    for (size_t i = 2; i < DrugColumns().size(); ++i) {
      const auto found = herb.columns.find(DrugColumns()[i]);
      row.push_back(found == herb.columns.end() ? jet::Value{} : TextOrNull(found->second));
    }
    drugs.rows.push_back(std::move(row));
  }
  database.tables.push_back(std::move(drugs));

  if (data.withCategoryTable) {
    jet::Table categories{"drug_lb", {Long("编号"), Text("类别名称", 20)}, {}};
    key = 1;
    for (const auto& category : data.categories) categories.rows.push_back({key++, TextOrNull(category)});
    database.tables.push_back(std::move(categories));
  }

  if (data.withHelpTables) {
    jet::Table titles{"help_lb", {Long("编号"), Text("标题", 50)}, {}};
    key = 1;
    for (const auto& title : data.helpTitles) titles.rows.push_back({key++, title});
    database.tables.push_back(std::move(titles));

    jet::Table texts{"help_zb", {Long("编号"), Memo("内容"), Long("LB")}, {}};
    key = 1;
    for (const auto& help : data.helpTexts) texts.rows.push_back({key++, TextOrNull(help.text), help.topic});
    database.tables.push_back(std::move(texts));
  }
  return database;
}

}  // namespace quorvel::testing
