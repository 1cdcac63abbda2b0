/*
 * Ties a top-level Qt widget to a Window: widget events become the window's handlers, and Window's
 * methods read and change the widget. Both sides share the WindowState. The title bar's close and
 * the posted close request both end in Destroy, which clears exists before anything else.
 * RequireLoaded and FireEvent test that flag, so from then on operations that need the window end
 * in the runtime error and handlers stay silent.
 */
#include "ui/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWindow>
#include <algorithm>

#include "ui/focus_cycle.h"
#include "ui/operations.h"
#include "ui/status_bar_control.h"
#include "ui/system_look.h"
#include "ui/timer_control.h"
#include "ui/window_state.h"

namespace quorvel::ui {

namespace {
int ClampPosition(int value) { return std::clamp(value, -kMaxCoordinate, kMaxCoordinate); }
int ClampSize(int value) { return std::clamp(value, 0, kMaxCoordinate); }
}  // namespace

int CloseRequestEventType() {
  // The static registers the type on the first call only; a new number each time would never match
  // the event already posted.
  static const int type = QEvent::registerEventType();
  return type;
}

Unit* WindowState::UnitOf(QWidget* w) const {
  // The focus may sit on an inner widget that the hash does not hold, so the search climbs to the
  // registered ancestor. It stops at the window's own widget, which belongs to no control.
  for (; w != nullptr && w != widget; w = w->parentWidget()) {
    const auto it = unitOfWidget.constFind(w);
    if (it != unitOfWidget.constEnd()) return it.value();
  }
  return nullptr;
}

ClientWidget::ClientWidget(Window& window) : QWidget(nullptr), window_(window) {
  setPalette(WindowPalette());
  setAutoFillBackground(true);
  setFocusPolicy(Qt::NoFocus);
}

void ClientWidget::DockStatusBars() {
  for (Unit* unit : window_.State().controls) {
    if (unit->Kind() == UnitKind::StatusBar) static_cast<StatusBarControl*>(unit)->Dock(width(), height());
  }
}

bool ClientWidget::event(QEvent* event) {
  if (event->type() == CloseRequestEventType()) {
    window_.Destroy();
    return true;
  }
  return QWidget::event(event);
}

void ClientWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The status bar is in place before the resized handler looks at it.
  DockStatusBars();
  FireEvent(window_, window_.onResized);
}

void ClientWidget::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  FireEvent(window_, window_.onMoved);
}

void ClientWidget::closeEvent(QCloseEvent* event) {
  // The title bar's close: the window may always be closed, and is destroyed at once.
  event->ignore();
  // Ignoring the event keeps Qt from closing the widget by itself; Destroy hides it and queues its
  // deletion.
  window_.Destroy();
}

void ClientWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  // The XOR below leaves the bits that changed: from maximised to minimised the minimised bit is
  // among them, from normal to maximised it is not, and no second event is fired.
  const auto old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
  // Minimising and restoring count as size changes, as maximising does by its resize.
  if ((old ^ windowState()) & Qt::WindowMinimized) FireEvent(window_, window_.onResized);
}

bool ClientWidget::focusNextPrevChild(bool) {
  // Qt asks for this when the focused control is hidden or disabled; the focus then
  // stays with the window itself.
  QWidget* focused = QApplication::focusWidget();
  // Visibility is asked relative to this widget, so a hidden window does not make its controls
  // look hidden.
  if (focused != nullptr && focused != this && isAncestorOf(focused) &&
      (!focused->isVisibleTo(this) || !focused->isEnabled())) {
    setFocus(Qt::OtherFocusReason);
  }
  return true;
}

Window::~Window() = default;

const std::vector<Unit*>& Window::Units() const { return State().controls; }

Unit* Window::Find(const std::string& name) const {
  for (Unit* unit : State().controls) {
    if (unit->Name() == name) return unit;
  }
  return nullptr;
}

// A minimised window has an empty client area; Qt keeps the size it will be restored to.
int Window::ClientWidth() const {
  RequireLoaded();
  return State().widget->isMinimized() ? 0 : State().widget->width();
}

int Window::ClientHeight() const {
  RequireLoaded();
  return State().widget->isMinimized() ? 0 : State().widget->height();
}

std::vector<Unit*> Window::FocusCycle() const {
  RequireLoaded();
  return OrderFocusCycle(State().controls);
}

void Window::FocusNext() {
  RequireLoaded();
  if (Unit* next = StepFocusCycle(State().controls, FocusedUnit(), true)) SetUnitFocus(*next);
}

void Window::FocusPrevious() {
  RequireLoaded();
  if (Unit* previous = StepFocusCycle(State().controls, FocusedUnit(), false)) SetUnitFocus(*previous);
}

Unit* Window::FocusedUnit() const {
  RequireLoaded();
  QWidget* focused = QApplication::focusWidget();
  // Focus in a message box or another window of the program counts as no focus here.
  if (focused == nullptr || focused->window() != State().widget) return nullptr;
  return State().UnitOf(focused);
}

bool Window::Exists() const { return state_ && state_->exists; }

bool Window::IsClosing() const { return state_ && state_->closing; }

void Window::Destroy() {
  WindowState& state = State();
  if (!state.exists) return;
  // Cleared before the widgets are touched: hiding can send events at once, and the handlers must
  // already be shut off.
  state.exists = false;
  state.closing = true;
  for (Unit* unit : state.controls) {
    if (unit->Kind() == UnitKind::Timer) static_cast<TimerControl*>(unit)->Stop();
  }
  // A handler of one of these widgets may still be on the stack: delete them later.
  if (state.eventFilter) state.eventFilter.release()->deleteLater();
  if (state.widget) {
    state.widget->hide();
    state.widget->deleteLater();
  }
  // These are plain pointers, so they are dropped before the queued deletion takes the widgets.
  for (Unit* unit : state.controls) unit->widget_ = nullptr;
  widget_ = nullptr;
  state.unitOfWidget.clear();
  state.remembered = nullptr;
  state.quietFocus = nullptr;
  UnregisterLiveWindow(*this);
}

int Window::Left() const {
  RequireLoaded();
  return State().widget->frameGeometry().x();
}

int Window::Top() const {
  RequireLoaded();
  return State().widget->frameGeometry().y();
}

int Window::Width() const {
  RequireLoaded();
  return State().widget->frameGeometry().width();
}

int Window::Height() const {
  RequireLoaded();
  return State().widget->frameGeometry().height();
}

void Window::SetLeft(int left) {
  RequireLoaded();
  QWidget* widget = State().widget;
  // move places the outer frame, so the kept coordinate is the frame's too; the client area's
  // would push the window down by its title bar.
  widget->move(ClampPosition(left), widget->frameGeometry().y());
}

void Window::SetTop(int top) {
  RequireLoaded();
  QWidget* widget = State().widget;
  widget->move(widget->frameGeometry().x(), ClampPosition(top));
}

void Window::SetWidth(int width) {
  RequireLoaded();
  QWidget* widget = State().widget;
  // resize sets the client area, so the frame is taken off: with a frame 8 wide, 300 gives 292,
  // and 5 gives 0 instead of a negative width.
  const int frame = widget->frameGeometry().width() - widget->width();
  widget->resize(std::max(0, ClampSize(width) - frame), widget->height());
}

void Window::SetHeight(int height) {
  RequireLoaded();
  QWidget* widget = State().widget;
  const int frame = widget->frameGeometry().height() - widget->height();
  widget->resize(widget->width(), std::max(0, ClampSize(height) - frame));
}

}  // namespace quorvel::ui
