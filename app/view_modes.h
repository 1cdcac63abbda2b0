#pragma once

namespace quorvel {

struct MainForm;

// The three view modes as the settings database stores them.
inline constexpr int kSimpleSearchMode = 1;
inline constexpr int kAdvancedSearchMode = 2;
inline constexpr int kHelpMode = 3;

// The window's created event: simple search, the categories listed, the focus in the name box.
void OnMainWindowCreated(MainForm& form);
// Both run the layout and nothing else.
void OnMainWindowMoved(MainForm& form);
void OnMainWindowResized(MainForm& form);
// Fits the list area to the window for the stored view mode.
void LayOutMainWindow(MainForm& form);
// Shows the simple-search row and hides the advanced-search panel, or the reverse.
void ShowSimpleSearchRow(MainForm& form, bool show);
// The toolbar's 普通查询 and 高级查询 buttons.
void EnterSimpleMode(MainForm& form);
void EnterAdvancedMode(MainForm& form);
// The help mode's geometry: the pane and the splitter at top 32, the pane, the splitter
// and the help tree ch - 52 high.
void SetHelpGeometry(MainForm& form);
// A splitter drag by newLeft - oldLeft moves the splitter and the pane's left edge, widens
// both trees and narrows the pane by as much.
void OnSplitterMoved(MainForm& form, int oldLeft, int newLeft);

}  // namespace quorvel
