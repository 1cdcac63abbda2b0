#pragma once

#include <QPointer>
#include <QTimer>

#include "ui/controls.h"
#include "ui/form_description.h"

namespace quorvel::ui {

// 时钟: runs with its period from its creation until the window is destroyed.
class TimerControl final : public Timer {
 public:
  TimerControl(Window& owner, const ControlDescription& description, QObject* parent);
  void Stop();
  QTimer* Clock() const { return timer_; }

 private:
  QPointer<QTimer> timer_;
};

}  // namespace quorvel::ui
