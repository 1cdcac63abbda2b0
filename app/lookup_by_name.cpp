/*
 * Shows the record of one medicine by its exact name, taken from the name box or from the selected
 * tree item. Both ways empty the pane first, because ShowDrugRecord appends to what is there; a
 * name without a match therefore leaves it blank.
 */
#include "lookup_by_name.h"

#include "main_form.h"
#include "runtime/message_box.h"
#include "show_drug_record.h"
#include "ui/operations.h"

namespace quorvel {

namespace {
constexpr int kEnterKey = 13;
}

void SearchByName(MainForm& form) {
  form.编辑框2.SetText({});
  const GbkString name = form.编辑框1.Text();
  // The change handler comes through here too, so clearing the box brings up this prompt.
  if (name.empty()) {
    ShowMessageBox(Gbk("请输入药名！"), kMessageBoxOk);
    return;
  }
  ShowDrugRecord(form.数据库连接1, form.记录集1, form.编辑框2, name, 0);
}

void OnNameBoxChanged(MainForm& form) { SearchByName(form); }

void OnNameBoxKeyDown(MainForm& form, int keyCode, int /*shiftState*/) {
  if (keyCode == kEnterKey) SearchByName(form);
}

void OnCategoryTreeSelection(MainForm& form, int /*cause*/) {
  form.编辑框2.SetText({});
  const GbkString name = ui::GetTreeItemText(form.树型框1, form.树型框1.SelectedIndex());
  ShowDrugRecord(form.数据库连接1, form.记录集1, form.编辑框2, name, 0);
}

}  // namespace quorvel
