#pragma once

namespace quorvel {

struct MainForm;

// 按钮5 clicked: closes the main window once this handler has returned; the program
// ends when the window is gone.
void ExitProgram(MainForm& form);

}  // namespace quorvel
