/*
 * Switches the main window between simple search, advanced search and help, and refits it when it
 * moves or changes size. The current mode is not kept in the form: entering either search mode
 * writes it to the store, and LayOutMainWindow reads it back to choose the geometry. A stored
 * value other than the three modes still stretches the frame but leaves the list area as it is.
 */
#include "view_modes.h"

#include "category_tree.h"
#include "main_form.h"
#include "ui/operations.h"
#include "view_mode_store.h"

namespace quorvel {

using ui::GetClientHeight;
using ui::GetClientWidth;

namespace {
// The list area's tops and heights of each mode; the pane's width is the same in all.
void LayOutSimpleSearch(MainForm& form) {
  // At a client height of 600 the tree and the pane get 535 and reach the bottom edge, while the
  // splitter gets 515 and ends at 580.
  const int ch = GetClientHeight(form.window);
  form.树型框1.SetHeight(ch - 65);
  form.编辑框2.SetHeight(ch - 65);
  form.分隔条1.SetHeight(ch - 85);
  form.树型框1.SetTop(65);
  form.编辑框2.SetTop(65);
  form.分隔条1.SetTop(65);
}

void LayOutAdvancedSearch(MainForm& form) {
  form.树型框1.SetTop(124);
  form.编辑框2.SetTop(124);
  form.分隔条1.SetTop(124);
  const int ch = GetClientHeight(form.window);
  form.分隔条1.SetHeight(ch - 144);
  form.树型框1.SetHeight(ch - 144);
  form.编辑框2.SetHeight(ch - 144);
}

// Help mode is fitted by 树型框1's width too, so both trees have to change width together, as they do
// in OnSplitterMoved.
void FitPaneWidth(MainForm& form) {
  form.编辑框2.SetWidth(GetClientWidth(form.window) - 3 - form.树型框1.Width());
}

void StretchFrame(MainForm& form) {
  ui::SetStatusPartWidth(form.状态条1, 0, form.window.Width());
  form.外形框1.SetWidth(form.window.Width());
}
}  // namespace

void OnMainWindowCreated(MainForm& form) {
  // flag.edb outlasts the process, so the mode is reset here before a later layout can read the
  // last run's.
  WriteViewMode(kSimpleSearchMode);
  ShowSimpleSearchRow(form, true);
  FillCategoryTree(form.数据库连接1, form.记录集1, form.树型框1);
  ui::SetUnitFocus(form.编辑框1);
  StretchFrame(form);
  const int ch = GetClientHeight(form.window);
  form.树型框1.SetHeight(ch - 65);
  form.编辑框2.SetHeight(ch - 65);
  form.编辑框2.SetWidth(form.window.Width() - 165);
  form.分隔条1.SetHeight(ch - 65);
  form.超级链接框1.SetTop(form.状态条1.Top());
}

void OnMainWindowMoved(MainForm& form) { LayOutMainWindow(form); }

void OnMainWindowResized(MainForm& form) { LayOutMainWindow(form); }

void LayOutMainWindow(MainForm& form) {
  StretchFrame(form);
  const int mode = ReadViewMode();
  if (mode == kSimpleSearchMode) {
    ui::SetUnitFocus(form.编辑框1);
    LayOutSimpleSearch(form);
    FitPaneWidth(form);
  } else if (mode == kAdvancedSearchMode) {
    LayOutAdvancedSearch(form);
    FitPaneWidth(form);
  } else if (mode == kHelpMode) {
    form.树型框2.SetVisible(true);
    SetHelpGeometry(form);
    FitPaneWidth(form);
  }
}

void ShowSimpleSearchRow(MainForm& form, bool show) {
  for (ui::Unit* unit : form.SimpleSearchRow()) unit->SetVisible(show);
  for (ui::Unit* unit : form.AdvancedSearchPanel()) unit->SetVisible(!show);
}

void EnterSimpleMode(MainForm& form) {
  WriteViewMode(kSimpleSearchMode);
  form.树型框2.SetVisible(false);
  ui::ClearTree(form.树型框1);
  form.树型框1.SetVisible(true);
  ShowSimpleSearchRow(form, true);
  ui::SetUnitFocus(form.编辑框1);
  LayOutSimpleSearch(form);
  FillCategoryTree(form.数据库连接1, form.记录集1, form.树型框1);
}

void EnterAdvancedMode(MainForm& form) {
  form.编辑框2.SetText({});
  WriteViewMode(kAdvancedSearchMode);
  form.树型框1.SetVisible(true);
  form.树型框2.SetVisible(false);
  ShowSimpleSearchRow(form, false);
  ui::SetUnitFocus(form.编辑框3);
  // The tree is left empty in this mode; EnterSimpleMode fills it again.
  ui::ClearTree(form.树型框1);
  LayOutAdvancedSearch(form);
}

void SetHelpGeometry(MainForm& form) {
  form.编辑框2.SetTop(32);
  form.分隔条1.SetTop(32);
  form.分隔条1.SetHeight(GetClientHeight(form.window) - 52);
  form.编辑框2.SetHeight(GetClientHeight(form.window) - 52);
  form.树型框2.SetHeight(GetClientHeight(form.window) - 52);
}

// Dragging from 160 to 200 gives d = 40: the pane starts 40 further right and becomes 40 narrower,
// so its right edge stays put.
void OnSplitterMoved(MainForm& form, int oldLeft, int newLeft) {
  const int d = newLeft - oldLeft;
  form.分隔条1.SetLeft(form.分隔条1.Left() + d);
  form.树型框1.SetWidth(form.树型框1.Width() + d);
  form.树型框2.SetWidth(form.树型框2.Width() + d);
  form.编辑框2.SetLeft(form.编辑框2.Left() + d);
  form.编辑框2.SetWidth(form.编辑框2.Width() - d);
}

}  // namespace quorvel
