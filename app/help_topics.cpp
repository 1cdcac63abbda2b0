/*
 * Switches the window to its help layout and fills it from two tables, connecting and closing
 * again around each one because both go through the same record set. The topic tree receives
 * titles without any key, so a selected item is tied to its text by position alone: its index plus
 * one is searched for in the LB column of help_zb. Sorting the tree or adding items to it would
 * break that link.
 */
#include "help_topics.h"

#include "herb_database.h"
#include "main_form.h"
#include "text/text_operations.h"
#include "ui/operations.h"
#include "view_mode_store.h"
#include "view_modes.h"

namespace quorvel {

namespace {
constexpr int kForward = 1;
// Counted from 0, so this is the second column, in help_lb and help_zb alike.
constexpr int kTextField = 1;
}  // namespace

void EnterHelpMode(MainForm& form) {
  WriteViewMode(kHelpMode);
  ShowSimpleSearchRow(form, true);
  // Has the last word on whether these three units show, so it must stay behind the call above.
  for (ui::Unit* unit : form.SimpleSearchRow()) unit->SetVisible(false);
  form.树型框1.SetVisible(false);
  form.树型框2.SetVisible(true);
  SetHelpGeometry(form);
  ui::ClearTree(form.树型框2);

  if (!OpenHerbTable(form.数据库连接1, form.记录集1, Gbk("help_lb"))) return;
  // A table that could not be opened counts -1 and is skipped here just like an empty one.
  if (herbdb::RecordCount(form.记录集1) > 0) {
    herbdb::MoveFirst(form.记录集1);
    const int topics = herbdb::RecordCount(form.记录集1);
    for (int i = 0; i < topics; ++i) {
      GbkString title;
      herbdb::ReadFieldText(form.记录集1, kTextField, title);
      ui::AddTreeItem(form.树型框2, std::nullopt, title);
      herbdb::MoveNext(form.记录集1);
    }
  }
  CloseHerbDatabase(form.数据库连接1, form.记录集1);

  if (!OpenHerbTable(form.数据库连接1, form.记录集1, Gbk("help_zb"))) return;
  if (herbdb::RecordCount(form.记录集1) > 0) {
    herbdb::MoveFirst(form.记录集1);
    GbkString text;
    herbdb::ReadFieldText(form.记录集1, kTextField, text);
    form.编辑框2.SetText(text);
  }
  CloseHerbDatabase(form.数据库连接1, form.记录集1);
}

void ShowHelpTopic(MainForm& form, int /*cause*/) {
  if (!ConnectHerbDatabase(form.数据库连接1)) {
    ShowCannotConnect(Gbk("Quorvel"));
    return;
  }
  herbdb::UseConnection(form.记录集1, form.数据库连接1);
  herbdb::OpenRecordSet(form.记录集1, Gbk("help_zb"), herbdb::kSourceTable);
  herbdb::MoveFirst(form.记录集1);
  // "LB=0" and the topic number: the find reads the number after "=" as decimal, so the
  // leading zero changes nothing.
  const int topic = form.树型框2.SelectedIndex() + 1;
  // The first item, index 0, searches for "LB=01"; the tenth, index 9, for "LB=010", which is read
  // as 10.
  herbdb::FindNextRecord(form.记录集1, "LB=0" + ValueToText(topic), kForward);
  GbkString text;
  herbdb::ReadFieldText(form.记录集1, kTextField, text);
  form.编辑框2.SetText(text);
  CloseHerbDatabase(form.数据库连接1, form.记录集1);
}

}  // namespace quorvel
