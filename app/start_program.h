#pragma once

namespace quorvel {

// The program's start routine: initialises the platform, loads the main window and runs
// the message loop until no window is left. Always returns 0.
int StartProgram();

}  // namespace quorvel
