#include "category_tree.h"

#include "herb_database.h"
#include "text/text_operations.h"
#include "ui/operations.h"

namespace quorvel {

namespace {
GbkString CategoryQuery(const GbkString& category) {
  return Gbk("select 药物名称,类别 from drug_zb where 类别='") + DoubleSingleQuotes(category) + "'";
}

// Adds the medicines of one category under its item; returns how many were added.
int AddCategoryMedicines(herbdb::RecordSet& recordSet, ui::TreeBox& tree, int categoryIndex) {
  const GbkString category = ui::GetTreeItemText(tree, categoryIndex);
  herbdb::OpenRecordSet(recordSet, CategoryQuery(category), herbdb::kSourceSql);
  herbdb::MoveFirst(recordSet);
  int added = 0;
  while (!herbdb::IsPastLastRecord(recordSet)) {
    GbkString name;
    herbdb::ReadFieldText(recordSet, 0, name);
    ui::AddTreeItem(tree, categoryIndex, name, ui::kImageMedicine, ui::kImageSelectedMedicine);
    ++added;
    herbdb::MoveNext(recordSet);
  }
  herbdb::CloseRecordSet(recordSet);
  return added;
}
}  // namespace

void FillCategoryTree(herbdb::Connection& connection, herbdb::RecordSet& recordSet, ui::TreeBox& tree) {
  if (!ConnectHerbDatabase(connection)) {
    ShowCannotConnect(std::nullopt);
    return;
  }
  herbdb::UseConnection(recordSet, connection);
  herbdb::OpenRecordSet(recordSet, Gbk("drug_lb"), herbdb::kSourceTable);
  herbdb::MoveFirst(recordSet);
  const int firstCategory = ui::GetTreeItemCount(tree);
  const int categories = herbdb::RecordCount(recordSet);
  for (int i = 0; i < categories; ++i) {
    GbkString category;
    herbdb::ReadFieldText(recordSet, 1, category);
    ui::AddTreeItem(tree, std::nullopt, category, ui::kImageCategory);
    herbdb::MoveNext(recordSet);
  }
  herbdb::CloseRecordSet(recordSet);

  // One query per category, in table order. A category's item lies after the categories
  // before it and the medicines already added under them.
  int medicinesAdded = 0;
  for (int i = 0; i < categories; ++i) {
    medicinesAdded += AddCategoryMedicines(recordSet, tree, firstCategory + i + medicinesAdded);
  }
  herbdb::CloseConnection(connection);
}

}  // namespace quorvel
