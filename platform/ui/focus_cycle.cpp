#include "ui/focus_cycle.h"

#include <algorithm>

namespace quorvel::ui {

namespace {
int PositionOf(const std::vector<Unit*>& controlOrder, const Unit* unit) {
  const auto it = std::find(controlOrder.begin(), controlOrder.end(), unit);
  return it == controlOrder.end() ? -1 : static_cast<int>(it - controlOrder.begin());
}
}  // namespace

std::vector<Unit*> OrderFocusCycle(const std::vector<Unit*>& controlOrder) {
  std::vector<Unit*> members;
  // Walking the control order backwards and sorting stably by number gives the ties in
  // reverse control order.
  for (auto it = controlOrder.rbegin(); it != controlOrder.rend(); ++it) {
    Unit* unit = *it;
    if (unit->TakesFocus() && unit->HasTabStop() && unit->Visible() && unit->Enabled()) members.push_back(unit);
  }
  std::stable_sort(members.begin(), members.end(),
                   [](const Unit* a, const Unit* b) { return a->TabOrder() < b->TabOrder(); });
  return members;
}

Unit* StepFocusCycle(const std::vector<Unit*>& controlOrder, const Unit* focused, bool forward) {
  if (focused == nullptr) return nullptr;
  const std::vector<Unit*> cycle = OrderFocusCycle(controlOrder);
  if (cycle.empty()) return nullptr;
  const int count = static_cast<int>(cycle.size());

  const auto member = std::find(cycle.begin(), cycle.end(), focused);
  if (member != cycle.end()) {
    const int at = static_cast<int>(member - cycle.begin());
    return cycle[(at + (forward ? 1 : count - 1)) % count];
  }

  // Not a member: the reference is the first member that does not come later in the
  // control order. Next goes to it, Previous to the member before it.
  const int focusedPosition = PositionOf(controlOrder, focused);
  for (int at = 0; at < count; ++at) {
    if (PositionOf(controlOrder, cycle[at]) <= focusedPosition) {
      return forward ? cycle[at] : cycle[(at + count - 1) % count];
    }
  }
  return forward ? cycle.front() : cycle.back();
}

}  // namespace quorvel::ui
