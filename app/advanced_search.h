#pragma once

namespace quorvel {

struct MainForm;

// Queries drug_zb with the advanced fields' condition, shows the first hit in the pane
// and lists every hit by name in the tree.
void RunAdvancedSearch(MainForm& form);
// 按钮8 getting the keyboard focus, and 按钮8 clicked: both empty the pane and search.
void OnAdvancedSearchFocus(MainForm& form);
void OnAdvancedSearchClicked(MainForm& form);

}  // namespace quorvel
