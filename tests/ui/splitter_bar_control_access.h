#pragma once

#include "ui/controls.h"
#include "ui/splitter_bar_control.h"

namespace quorvel::testing {

// The dragged copy of the bar while a drag runs, nullptr otherwise.
inline const QWidget* DragBand(const ui::SplitterBar& bar) {
  const auto* widget = dynamic_cast<const ui::SplitterWidget*>(bar.Widget());
  return widget ? widget->Band() : nullptr;
}

}  // namespace quorvel::testing
