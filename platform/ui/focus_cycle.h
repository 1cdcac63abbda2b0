#pragma once

// The window's focus cycle: which controls Tab and Enter reach, in which order, and where
// a move starts from when the focused control is not in the cycle.

#include <vector>

#include "ui/unit.h"

namespace quorvel::ui {

// Members (visible, enabled, tab stop, a kind that takes the focus) ordered by tab-order
// number, members of equal number in reverse control order.
std::vector<Unit*> OrderFocusCycle(const std::vector<Unit*>& controlOrder);

// The member that Next (forward) or Previous reaches from `focused`; nullptr when the
// focus is on no control or the cycle is empty.
Unit* StepFocusCycle(const std::vector<Unit*>& controlOrder, const Unit* focused, bool forward);

}  // namespace quorvel::ui
