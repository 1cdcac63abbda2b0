#pragma once

namespace quorvel {

struct MainForm;

// The timer's tick: the credit line moves one pixel left, wrapping from exactly -300 to the
// window's outer width, and keeps 3 pixels below the status bar's top.
void ScrollCreditLine(MainForm& form);

}  // namespace quorvel
