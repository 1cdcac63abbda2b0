/*
 * Fires the window's tick event from a Qt timer that the constructor creates and starts.
 */
#include "ui/timer_control.h"

#include "ui/window_state.h"

namespace quorvel::ui {

TimerControl::TimerControl(Window& owner, const ControlDescription& description, QObject* parent)
    : Timer(&owner, description.name, UnitKind::Timer, description.tag, false, 0, nullptr) {
  timer_ = new QTimer(parent);
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_, &QTimer::timeout, timer_, [this] { FireEvent(*Owner(), onTick); });
  const int period = description.settings.value("period").toInt(0);
  // A missing, zero or negative period leaves the timer stopped; QTimer would take 0 as firing on
  // every pass of the event loop.
  if (period > 0) timer_->start(period);
}

void TimerControl::Stop() {
  if (timer_) timer_->stop();
}

}  // namespace quorvel::ui
