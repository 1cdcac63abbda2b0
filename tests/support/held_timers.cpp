/*
 * Reaches through a window's timer units to the QTimer behind each one, to stop it, restart it,
 * read its period or fire its timeout by hand.
 */
#include "held_timers.h"

#include <QMetaObject>
#include <QTimer>

#include "ui/timer_control.h"

namespace quorvel::testing {

namespace {
QTimer* ClockOf(const ui::Timer& timer) { return static_cast<const ui::TimerControl&>(timer).Clock(); }
}  // namespace

void HoldTimers(ui::Window& window) {
  for (ui::Unit* unit : window.Units()) {
    if (unit->Kind() == ui::UnitKind::Timer) static_cast<ui::TimerControl*>(unit)->Stop();
  }
}

void TickTimer(ui::Timer& timer, int ticks) {
  for (int i = 0; i < ticks; ++i) {
    // Fetched anew for each tick, because a handler run by this direct call may destroy the window
    // and its clock.
    if (QTimer* clock = ClockOf(timer)) QMetaObject::invokeMethod(clock, "timeout", Qt::DirectConnection);
  }
}

void StartTimer(ui::Timer& timer) {
  QTimer* clock = ClockOf(timer);
  if (clock != nullptr && clock->interval() > 0) clock->start();
}

int RunningPeriod(const ui::Timer& timer) {
  const QTimer* clock = ClockOf(timer);
  return clock != nullptr && clock->isActive() ? clock->interval() : 0;
}

}  // namespace quorvel::testing
