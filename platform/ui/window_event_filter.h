#pragma once

#include <QObject>

#include "ui/window.h"

class QKeyEvent;

namespace quorvel::ui {

// The window's own keyboard and focus behaviour, applied to every event of its widgets
// before the widgets see it: the keyboard rules (Tab, Shift+Tab, Enter, then the key-down
// event of the focused control), the got-the-focus event, and handing the focus back
// when the window is activated or enabled again.
class WindowEventFilter final : public QObject {
 public:
  explicit WindowEventFilter(Window& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool OnKeyPress(QWidget* target, const QKeyEvent& event);
  void OnFocusGained(QWidget* now);
  void OnActivated();
  void OnDeactivated();
  void OnModalWindowClosed();
  void OnEnabledAgain();
  void Remember(Unit* unit);
  void HandBack(Unit* current);
  void FireGotFocus(Unit& unit);

  Window& window_;
};

}  // namespace quorvel::ui
