#pragma once

namespace quorvel {

struct MainForm;

// The help button: view mode 3, the help layout, the topics of help_lb in the help tree
// and the first help text in the pane.
void EnterHelpMode(MainForm& form);
// Shows the help text of the selected topic: the first help_zb row whose LB is its number.
void ShowHelpTopic(MainForm& form, int cause);

}  // namespace quorvel
