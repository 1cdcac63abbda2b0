/*
 * Turns a control's description into a unit of the matching class. CreateControl resolves the
 * kind's name and checks each bound event through KindHasEvent before it constructs anything, so a
 * refused description leaves no widget behind on the client area. It checks event names but
 * connects no handlers. The caller owns the returned unit.
 */
#include "ui/control_factory.h"

#include <set>

#include "ui/button_control.h"
#include "ui/edit_box_control.h"
#include "ui/hyper_linker_control.h"
#include "ui/splitter_bar_control.h"
#include "ui/static_controls.h"
#include "ui/status_bar_control.h"
#include "ui/timer_control.h"
#include "ui/tree_box_control.h"

namespace quorvel::ui {

namespace {

// One class for the printer, database connection and record set kinds; it passes on no tab stop,
// tab order 0 and a null widget.
class WindowlessControl final : public WindowlessUnit {
 public:
  WindowlessControl(Window& owner, const ControlDescription& description, UnitKind kind)
      : WindowlessUnit(&owner, description.name, kind, description.tag, false, 0, nullptr) {}
};

}  // namespace

bool KindHasEvent(UnitKind kind, const std::string& event) {
  // A kind absent here, such as Label, has no events, so binding even one to it makes
  // CreateControl return nullptr. Window is listed although CreateControl never builds one.
  static const std::map<UnitKind, std::set<std::string>> events = {
      {UnitKind::Window, {"created", "moved", "resized"}},
      {UnitKind::Button, {"clicked", "gotFocus"}},
      {UnitKind::EditBox, {"textChanged", "keyDown", "gotFocus"}},
      {UnitKind::TreeBox, {"selectionChanged", "gotFocus"}},
      {UnitKind::SplitterBar, {"positionChanged", "gotFocus"}},
      {UnitKind::Timer, {"tick"}},
  };
  const auto it = events.find(kind);
  return it != events.end() && it->second.count(event) > 0;
}

std::unique_ptr<Unit> CreateControl(Window& window, QWidget& client, const ControlDescription& description) {
  const std::optional<UnitKind> kind = KindFromName(description.kind);
  // The kind is tested first because the code below dereferences it; an empty name is refused as
  // well.
  if (!kind || description.name.empty()) return nullptr;
  for (const auto& [event, handler] : description.events) {
    if (!KindHasEvent(*kind, event)) return nullptr;
  }
  std::unique_ptr<Unit> unit;
  switch (*kind) {
    case UnitKind::Button: unit = std::make_unique<ButtonControl>(window, description, &client); break;
    case UnitKind::EditBox: unit = std::make_unique<EditBoxControl>(window, description, &client); break;
    case UnitKind::Label: unit = std::make_unique<LabelControl>(window, description, &client); break;
    case UnitKind::ShapeBox: unit = std::make_unique<ShapeBoxControl>(window, description, &client); break;
    case UnitKind::HyperLinker: unit = std::make_unique<HyperLinkerControl>(window, description, &client); break;
    case UnitKind::TreeBox: unit = std::make_unique<TreeBoxControl>(window, description, &client); break;
    case UnitKind::StatusBar: unit = std::make_unique<StatusBarControl>(window, description, &client); break;
    case UnitKind::SplitterBar: unit = std::make_unique<SplitterBarControl>(window, description, &client); break;
    case UnitKind::Timer: unit = std::make_unique<TimerControl>(window, description, &client); break;
    case UnitKind::Printer:
    case UnitKind::DbConnection:
    case UnitKind::RecordSet: unit = std::make_unique<WindowlessControl>(window, description, *kind); break;
    // Reached when the description names a window with valid events or none; a window cannot be a
    // control of another.
    case UnitKind::Window: return nullptr;
  }
  // Units without a widget skip this step, so their described position, size and enabled state
  // have no effect here.
  if (QWidget* widget = unit->Widget()) {
    widget->setGeometry(description.left, description.top, description.width, description.height);
    widget->setEnabled(description.enabled);
  }
  return unit;
}

}  // namespace quorvel::ui
