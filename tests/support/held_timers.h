#pragma once

// The timer units of a window under the test's control: held stopped from the moment the
// window is bound, so no tick reaches a handler before the test delivers one.

#include "ui/controls.h"
#include "ui/window.h"

namespace quorvel::testing {

// Stops the clock of every timer unit of the window. Call it from the loader's bind step:
// no event reaches a handler before that step, and none of the ticks after it comes by
// itself.
void HoldTimers(ui::Window& window);
// Delivers ticks as the unit's running clock delivers them: through the window's event
// gate to the bound tick handler. A destroyed window's timer ticks no more.
void TickTimer(ui::Timer& timer, int ticks = 1);
// Runs the unit's clock again with its designed period, for tests about real ticks.
void StartTimer(ui::Timer& timer);
// The clock's period while it runs; 0 while it is held or after its window is gone.
int RunningPeriod(const ui::Timer& timer);

}  // namespace quorvel::testing
