/*
 * Answers for geometry, visibility, enabled state and focus, which all controls share. Those calls
 * first pass RequireLoaded, which tests the owner window, and then go straight to the Qt widget,
 * so no copy of the values is kept here. Without a widget, reads give fixed neutral values and
 * writes do nothing.
 */
#include "ui/unit.h"

#include <QWidget>
#include <algorithm>

#include "runtime/runtime_error.h"
#include "ui/window.h"

namespace quorvel::ui {

namespace {
// A position of 40000 becomes 32627 and one of −40000 becomes −32627.
int ClampPosition(int value) { return std::clamp(value, -kMaxCoordinate, kMaxCoordinate); }
// Sizes have no negative range: −5 becomes 0.
int ClampSize(int value) { return std::clamp(value, 0, kMaxCoordinate); }
}  // namespace

Unit::Unit(Window* owner, std::string name, UnitKind kind, int tag, bool tabStop, int tabOrder, QWidget* widget)
    : owner_(owner), name_(std::move(name)), kind_(kind), tag_(tag), tabStop_(tabStop), tabOrder_(tabOrder),
      widget_(widget) {}

Unit::~Unit() = default;

void Unit::RequireLoaded() const {
  if (owner_ == nullptr || !owner_->Exists()) {
    ReportRuntimeError(std::nullopt, Gbk("未载入欲访问窗口组件所在的窗口"));
  }
}

bool Unit::IsWindowless() const {
  switch (kind_) {
    case UnitKind::Timer:
    case UnitKind::Printer:
    case UnitKind::DbConnection:
    case UnitKind::RecordSet: return true;
    default: return false;
  }
}

bool Unit::TakesFocus() const {
  switch (kind_) {
    case UnitKind::Button:
    case UnitKind::EditBox:
    case UnitKind::TreeBox:
    case UnitKind::SplitterBar: return true;
    default: return false;
  }
}

int Unit::Left() const {
  RequireLoaded();
  return widget_ ? widget_->x() : 0;
}

int Unit::Top() const {
  RequireLoaded();
  return widget_ ? widget_->y() : 0;
}

int Unit::Width() const {
  RequireLoaded();
  return widget_ ? widget_->width() : 0;
}

int Unit::Height() const {
  RequireLoaded();
  return widget_ ? widget_->height() : 0;
}

void Unit::SetLeft(int left) {
  RequireLoaded();
  if (widget_) widget_->move(ClampPosition(left), widget_->y());
}

void Unit::SetTop(int top) {
  RequireLoaded();
  if (widget_) widget_->move(widget_->x(), ClampPosition(top));
}

void Unit::SetWidth(int width) {
  RequireLoaded();
  if (widget_) widget_->resize(ClampSize(width), widget_->height());
}

void Unit::SetHeight(int height) {
  RequireLoaded();
  if (widget_) widget_->resize(widget_->width(), ClampSize(height));
}

bool Unit::Visible() const {
  RequireLoaded();
  // Qt reports a shown control as invisible while its window is hidden, and so does this.
  return widget_ && widget_->isVisible();
}

void Unit::SetVisible(bool visible) {
  RequireLoaded();
  if (widget_) widget_->setVisible(visible);
}

bool Unit::Enabled() const {
  RequireLoaded();
  // A unit without a widget counts as enabled, though Visible gives false for it.
  return widget_ ? widget_->isEnabled() : true;
}

bool Unit::HasFocus() const {
  RequireLoaded();
  // FocusedUnit climbs from Qt's focused widget, so focus on an inner widget of the control counts
  // too.
  return owner_->FocusedUnit() == this;
}

}  // namespace quorvel::ui
