#pragma once

// The window layer's bookkeeping of one window: its widget, its controls, the gate that
// keeps events from handlers while it loads, and the state of the focus hand-back.

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "ui/window.h"

namespace quorvel::ui {

class ClientWidget;

struct WindowState {
  QPointer<ClientWidget> widget;
  std::vector<std::unique_ptr<Unit>> ownedControls;
  std::vector<Unit*> controls;  // control order
  QHash<QWidget*, Unit*> unitOfWidget;

  bool enterMovesFocus = true;
  bool escCloses = false;

  bool exists = true;
  bool closing = false;
  bool loading = true;  // no event reaches a handler while set
  int handlerDepth = 0;

  // Focus hand-back on activation. A control remembered while one of the program's own
  // handlers ran (a message box it opened took the activation) gets the focus back
  // quietly: its got-the-focus event already ran for this focus, and running it again
  // would repeat whatever opened the box.
  Unit* remembered = nullptr;
  bool rememberedQuiet = false;
  bool handBackPending = false;
  Unit* quietFocus = nullptr;  // the next focus gain of this unit fires no event
  int focusArrivals = 0;       // counts the focus gains of the controls
  int deactivations = 0;
  // A mouse press whose focus gain ran a handler that opened a box: the button went up
  // while the box was open, so the rest of the press is dropped.
  QPointer<QWidget> dropPressOn;

  std::unique_ptr<QObject> eventFilter;

  // The unit whose widget is `widget` or holds it; nullptr for the window's own widget.
  Unit* UnitOf(QWidget* widget) const;
  bool Alive() const { return exists && !closing; }
};

// The window's client area: the top-level widget that every control lies on.
class ClientWidget : public QWidget {
 public:
  explicit ClientWidget(Window& window);
  Window& Owner() const { return window_; }
  void DockStatusBars();

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  // The window walks its own focus cycle; Qt's tab chain is never used.
  bool focusNextPrevChild(bool next) override;

 private:
  Window& window_;
};

// The posted close request of CloseWindowUnit.
int CloseRequestEventType();

// Runs a bound handler: only while the window exists and has finished loading, counted
// as a running handler for the focus hand-back.
template <typename... Params, typename... Args>
void FireEvent(Window& window, const std::function<void(Params...)>& handler, Args... args) {
  if (!handler || !window.Exists()) return;
  WindowState& state = window.State();
  if (state.loading) return;
  const auto copy = handler;  // the handler may rebind its own event
  ++state.handlerDepth;
  copy(args...);
  --state.handlerDepth;  // the state outlives the window's widgets
}

// Registers a freshly built window as live; RunMessageLoop runs while one is.
void RegisterLiveWindow(Window& window);
void UnregisterLiveWindow(Window& window);
// Keeps the window object for the life of the process.
Window& AdoptWindow(std::unique_ptr<Window> window);

}  // namespace quorvel::ui
