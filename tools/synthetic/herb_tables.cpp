/*
 * Builds each table layout as a name, a column list and an empty row list, which callers then
 * fill. Rows carry no column names, so a value belongs to the column at its position: reordering
 * or adding a column here means changing the code that pushes rows.
 */
#include "herb_tables.h"

namespace quorvel::herbtables {

using jet::ColumnType;

// Text columns take a size as third value; Long and Memo columns go without one.
jet::Table DrugTable() {
  return {"drug_zb",
          {{"编号", ColumnType::Long},
           {"药物名称", ColumnType::Text, 50},
           {"类别", ColumnType::Text, 20},
           {"英文名称", ColumnType::Text, 255},
           {"别名", ColumnType::Text, 255},
           {"来源", ColumnType::Memo},
           {"植物形态1", ColumnType::Memo},
           {"植物形态2", ColumnType::Memo},
           {"生长地", ColumnType::Memo},
           {"采制", ColumnType::Memo},
           {"化学成分", ColumnType::Memo},
           {"性味", ColumnType::Text, 100},
           {"功能主治", ColumnType::Memo},
           {"附注", ColumnType::Memo}},
          {}};
}

jet::Table CategoryTable() { return {"drug_lb", {{"编号", ColumnType::Long}, {"类别名称", ColumnType::Text, 20}}, {}}; }

jet::Table HelpTopicTable() { return {"help_lb", {{"编号", ColumnType::Long}, {"标题", ColumnType::Text, 50}}, {}}; }

jet::Table HelpTextTable() {
  return {"help_zb", {{"编号", ColumnType::Long}, {"内容", ColumnType::Memo}, {"LB", ColumnType::Long}}, {}};
}

}  // namespace quorvel::herbtables
