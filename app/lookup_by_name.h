#pragma once

namespace quorvel {

struct MainForm;

// The simple search: shows the medicine whose name is exactly the name box's text.
void SearchByName(MainForm& form);
// Search as you type.
void OnNameBoxChanged(MainForm& form);
// Enter that reaches the box (held with Ctrl, Shift or Alt) looks the name up again.
void OnNameBoxKeyDown(MainForm& form, int keyCode, int shiftState);
// Shows the medicine named by the selected item of the category tree or the hit list.
void OnCategoryTreeSelection(MainForm& form, int cause);

}  // namespace quorvel
