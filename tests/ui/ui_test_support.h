#pragma once

// Loading windows in tests: the real main window or a small form of a test's own, each
// destroyed again when the test ends.

#include <QByteArray>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "held_timers.h"
#include "main_form.h"
#include "settled_window.h"
#include "ui/form_loader.h"
#include "ui/window.h"

namespace quorvel::testing {

// Destroys the window and lets Qt delete its widgets.
void DropWindow(ui::Window& window);
// Runs the message loop; a loop still running after twenty seconds is a failure, and the
// window is destroyed to end it.
void RunMessageLoopWatched(ui::Window& window);

// The real main window with no handlers bound; tests set the handlers they need. It is
// active and settled when the constructor returns, and its timer is held (HoldTimers).
class MainWindowFixture {
 public:
  MainWindowFixture();
  ~MainWindowFixture();
  MainForm& Form() { return *form_; }
  ui::Window& Window() { return form_->window; }

  // The visibility of the view modes, set by hand: 1 simple search, 2 advanced, 3 help.
  void ShowViewMode(int mode);
  // The names of the focus cycle's members, first to last.
  std::vector<std::string> CycleNames();
  // The name of the control that has the focus ("" for none).
  std::string FocusedName();

 private:
  std::unique_ptr<MainForm> form_;
};

// A form of the test's own: the window description fields the loader needs, and the given
// controls (JSON objects, comma-separated).
QByteArray SmallForm(const std::string& controlsJson, const std::string& windowEventsJson = "{}");

// Sends a key to the widget that has the focus.
void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

}  // namespace quorvel::testing
