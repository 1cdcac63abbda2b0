#pragma once

// A benchmark whose handler shows a message box would wait for a user who is not there:
// while watched, every box the program opens is closed at once and its text kept, so the
// benchmark can stop with it as its error.

#include <optional>
#include <string>

namespace quorvel::bench {

// Starts watching, once per process; needs the QApplication.
void WatchForUnexpectedBoxes();

// The text of the last box closed since the previous call, in UTF-8.
std::optional<std::string> TakeUnexpectedBox();

}  // namespace quorvel::bench
