#pragma once

#include <memory>

#include "ui/form_description.h"
#include "ui/window.h"

namespace quorvel::ui {

// Creates one control of the window on its client area; nullptr when the description
// names an unknown kind or an event that the kind does not have.
std::unique_ptr<Unit> CreateControl(Window& window, QWidget& client, const ControlDescription& description);

// The events each kind can bind, "gotFocus" included for the kinds that take the focus.
bool KindHasEvent(UnitKind kind, const std::string& event);

}  // namespace quorvel::ui
