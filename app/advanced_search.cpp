/*
 * Runs the multi-field search from start to finish. The shared select list and the condition built
 * from the advanced fields form one statement, opened on the form's own record set. The first hit
 * is written out in full to the pane, and the same cursor is then walked from there to list the
 * names in the tree. Both event handlers lead into this one routine.
 */
#include "advanced_search.h"

#include "advanced_condition.h"
#include "herb_database.h"
#include "main_form.h"
#include "record_display.h"
#include "runtime/message_box.h"
#include "ui/operations.h"

namespace quorvel {

void RunAdvancedSearch(MainForm& form) {
  form.编辑框2.SetText({});
  // The tree reports no selection change when it is cleared, so no selection handler
  // writes into the pane between here and the first hit's record.
  ui::ClearTree(form.树型框1);
  if (!ConnectHerbDatabase(form.数据库连接1)) {
    ShowCannotConnect(Gbk("Quorvel"));
    return;
  }
  herbdb::UseConnection(form.记录集1, form.数据库连接1);
  const GbkString statement = DrugSelectText() + BuildAdvancedCondition(form.window);
  herbdb::OpenRecordSet(form.记录集1, statement, herbdb::kSourceSql);
  // Besides 0 this covers -1, the count of a record set that could not be opened.
  if (herbdb::RecordCount(form.记录集1) <= 0) {
    ShowMessageBox(Gbk("对不起，未找到您需要查的药！"), kMessageBoxExclamation, Gbk("Quorvel"));
    return;
  }
  herbdb::MoveFirst(form.记录集1);
  AppendRecordDisplay(form.记录集1, form.编辑框2);
  const int hits = herbdb::RecordCount(form.记录集1);
  // AppendRecordDisplay reads fields without moving the cursor, so the list starts with the first
  // hit. Field 0 is 药物名称, the first column of the select list.
  for (int i = 0; i < hits; ++i) {
    GbkString name;
    herbdb::ReadFieldText(form.记录集1, 0, name);
    ui::AddTreeItem(form.树型框1, std::nullopt, name, ui::kImageMedicine, ui::kImageSelectedMedicine);
    herbdb::MoveNext(form.记录集1);
  }
  CloseHerbDatabase(form.数据库连接1, form.记录集1);
}

void OnAdvancedSearchFocus(MainForm& form) {
  form.编辑框2.SetText({});
  RunAdvancedSearch(form);
}

void OnAdvancedSearchClicked(MainForm& form) {
  form.编辑框2.SetText({});
  RunAdvancedSearch(form);
}

}  // namespace quorvel
