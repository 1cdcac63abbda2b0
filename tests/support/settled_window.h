#pragma once

// Waiting for a window the deterministic way: on conditions and on the events already
// queued, never on the clock.

#include "ui/window.h"

namespace quorvel::testing {

// Waits until the window is the active window, then runs what its activation left for
// later (the focus handed back, a deferred focus move), so none of it runs inside the
// test's own steps.
void WaitUntilActive(ui::Window& window);
// Runs queued events round after round until a round finds none: posted calls, events
// that handlers posted for later, and the window system's events.
void RunPendingEvents();

}  // namespace quorvel::testing
