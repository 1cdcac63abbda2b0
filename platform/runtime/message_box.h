#pragma once

#include <optional>

#include "text/gbk.h"

namespace quorvel {

// Message-box style words: button set plus icon, as the program uses them.
inline constexpr int kMessageBoxOk = 0;
inline constexpr int kMessageBoxStop = 16;
inline constexpr int kMessageBoxQuestion = 32;
inline constexpr int kMessageBoxExclamation = 48;

// Shows a message box without an owner window, modal to the whole program; returns when
// the user closes it (0 OK, 1 Cancel, 2 Abort, 3 Retry, 4 Ignore, 5 Yes, 6 No). Timers go
// on firing meanwhile. Without a title the box is titled "信息：".
int ShowMessageBox(const GbkString& text, int style, const std::optional<GbkString>& title = std::nullopt);

}  // namespace quorvel
