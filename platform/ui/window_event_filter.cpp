#include "ui/window_event_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include "ui/key_codes.h"
#include "ui/operations.h"
#include "ui/window_state.h"

namespace quorvel::ui {

WindowEventFilter::WindowEventFilter(Window& window) : window_(window) {
  // Fires after the widget has taken the focus, however it came.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { OnFocusGained(now); });
}

bool WindowEventFilter::eventFilter(QObject* watched, QEvent* event) {
  WindowState& state = window_.State();
  // Under X a key arrives first at the QWindow and then at the widget: act on the widget.
  if (!state.exists || !watched->isWidgetType()) return false;
  auto* target = static_cast<QWidget*>(watched);
  if (event->type() == QEvent::Hide && target->isWindow() && target->isModal() && target != state.widget) {
    OnModalWindowClosed();
    return false;
  }
  if (target->window() != state.widget) return false;
  switch (event->type()) {
    case QEvent::KeyPress: return OnKeyPress(target, static_cast<const QKeyEvent&>(*event));
    case QEvent::WindowActivate:
      if (target == state.widget) OnActivated();
      return false;
    case QEvent::EnabledChange:
      if (target == state.widget && target->isEnabled()) OnEnabledAgain();
      return false;
    case QEvent::FocusAboutToChange:
      // Disabling the window takes the focus from its control: remember it, as when the
      // window is deactivated.
      if (!state.widget->isEnabled()) Remember(state.UnitOf(target));
      return false;
    case QEvent::WindowDeactivate:
      if (target == state.widget) OnDeactivated();
      return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (state.dropPressOn && (target == state.dropPressOn || state.dropPressOn->isAncestorOf(target))) {
        state.dropPressOn = nullptr;
        return true;
      }
      return false;
    default: return false;
  }
}

bool WindowEventFilter::OnKeyPress(QWidget* target, const QKeyEvent& event) {
  WindowState& state = window_.State();
  // Only the focused widget's own delivery; keys that a widget leaves go on to its
  // parents and must not be taken twice.
  QWidget* focused = QApplication::focusWidget();
  if (target != focused && !(focused == nullptr && target == state.widget)) return false;
  Unit* unit = state.UnitOf(target);

  const Qt::KeyboardModifiers modifiers =
      event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const int key = event.key();
  if (key == Qt::Key_Tab && modifiers == Qt::NoModifier) {
    window_.FocusNext();
    return true;
  }
  if ((key == Qt::Key_Backtab && (modifiers == Qt::ShiftModifier || modifiers == Qt::NoModifier)) ||
      (key == Qt::Key_Tab && modifiers == Qt::ShiftModifier)) {
    window_.FocusPrevious();
    return true;
  }
  auto* box = dynamic_cast<EditBox*>(unit);
  if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
    if (box != nullptr && box->IsMultiLine() && !box->IsReadOnly()) {
      FireEvent(window_, box->onKeyDown, kKeyEnter, 0);
      return false;
    }
    if (auto* button = dynamic_cast<Button*>(unit); button != nullptr && button->IsDefault()) {
      FireEvent(window_, button->onClicked);
      return true;
    }
    if (state.enterMovesFocus) {
      window_.FocusNext();
      return true;
    }
  }
  if (key == Qt::Key_Escape && modifiers == Qt::NoModifier && state.escCloses) {
    CloseWindowUnit(window_);
    return true;
  }
  // Everything else goes on to the control, its key-down event first.
  if (box != nullptr) FireEvent(window_, box->onKeyDown, VirtualKeyCode(event), ShiftState(event.modifiers()));
  return false;
}

void WindowEventFilter::OnFocusGained(QWidget* now) {
  WindowState& state = window_.State();
  if (!state.exists || now == nullptr || now->window() != state.widget) return;
  Unit* unit = state.UnitOf(now);
  if (unit != nullptr) ++state.focusArrivals;
  if (state.handBackPending) {
    state.handBackPending = false;
    HandBack(unit);
    return;
  }
  if (unit != nullptr) FireGotFocus(*unit);
}

void WindowEventFilter::OnActivated() {
  WindowState& state = window_.State();
  // The window manager may activate the window while it still loads; the focus is then
  // the created handler's to give, and stays where it puts it. A disabled window takes no
  // focus: it is handed back when the window is enabled again.
  if (state.loading || !state.widget->isEnabled()) return;
  state.handBackPending = true;
  // Normally the activation gives a widget the focus right away; if none takes it, the
  // window passes the focus on by itself.
  QTimer::singleShot(0, this, [this] {
    WindowState& s = window_.State();
    if (s.exists && s.handBackPending) {
      s.handBackPending = false;
      HandBack(nullptr);
    }
  });
}

void WindowEventFilter::OnModalWindowClosed() {
  // A box or dialog of the program has no owner window; when it goes, the window that
  // was active before it becomes active again, as the system does it. A disabled window
  // is not activated: another of the program's windows is in charge.
  QTimer::singleShot(0, this, [this] {
    WindowState& state = window_.State();
    if (!state.exists || QApplication::activeModalWidget() != nullptr || !state.widget->isVisible() ||
        !state.widget->isEnabled()) {
      return;
    }
    if (QApplication::activeWindow() == nullptr) state.widget->activateWindow();
  });
}

void WindowEventFilter::OnEnabledAgain() {
  WindowState& state = window_.State();
  // Still active, so no activation follows: the focus is handed back now.
  if (state.loading || QApplication::activeWindow() != state.widget) return;
  if (state.UnitOf(state.widget->focusWidget()) != nullptr) return;
  HandBack(nullptr);
}

void WindowEventFilter::OnDeactivated() {
  WindowState& state = window_.State();
  state.handBackPending = false;
  ++state.deactivations;
  Remember(state.UnitOf(state.widget->focusWidget()));
}

void WindowEventFilter::Remember(Unit* unit) {
  if (unit == nullptr) return;
  WindowState& state = window_.State();
  state.remembered = unit;
  // A box or dialog that one of the program's handlers opened took the activation.
  state.rememberedQuiet = state.handlerDepth > 0;
}

void WindowEventFilter::HandBack(Unit* current) {
  WindowState& state = window_.State();
  Unit* target = nullptr;
  bool quiet = false;
  if (state.remembered != nullptr && state.remembered->Visible() && state.remembered->Enabled()) {
    target = state.remembered;
    quiet = state.rememberedQuiet;
  } else if (const auto cycle = window_.FocusCycle(); !cycle.empty()) {
    target = cycle.front();
  }
  state.remembered = nullptr;
  state.rememberedQuiet = false;

  if (target == nullptr || target == current) {
    if (current != nullptr && !quiet) FireGotFocus(*current);
    return;
  }
  // Qt gave the focus elsewhere; move it once that delivery is over, unless something
  // else has put the focus on a control by then: that focus is the newer one.
  QPointer<QWidget> to = target->Widget();
  const int arrivals = state.focusArrivals;
  const QPointer<QWidget> focusedThen = state.widget->focusWidget();
  QTimer::singleShot(0, this, [this, target, quiet, to, arrivals, focusedThen] {
    WindowState& s = window_.State();
    if (!s.exists || !to) return;
    if (s.focusArrivals != arrivals || s.widget->focusWidget() != focusedThen) return;
    if (quiet) s.quietFocus = target;
    to->setFocus(Qt::ActiveWindowFocusReason);
    s.quietFocus = nullptr;
  });
}

void WindowEventFilter::FireGotFocus(Unit& unit) {
  WindowState& state = window_.State();
  if (state.quietFocus == &unit) {
    state.quietFocus = nullptr;
    return;
  }
  const int deactivations = state.deactivations;
  FireEvent(window_, unit.onGotFocus);
  if (state.exists && state.deactivations != deactivations && unit.Widget() != nullptr) {
    // The handler opened a box: a mouse press that gave this focus is over by now.
    state.dropPressOn = unit.Widget();
    QTimer::singleShot(0, this, [this] { window_.State().dropPressOn = nullptr; });
  }
}

}  // namespace quorvel::ui
