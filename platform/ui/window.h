#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls.h"

namespace quorvel::ui {

struct WindowState;

// The top-level window with its controls in the control order: the first lies on top of
// all others, is searched first by FindUnitByTag and breaks ties in the focus cycle.
class Window : public Unit {
 public:
  ~Window() override;

  const std::vector<Unit*>& Units() const;
  // The control of that name; nullptr when there is none.
  Unit* Find(const std::string& name) const;
  template <typename T>
  T& Get(const std::string& name) const;

  int ClientWidth() const;
  int ClientHeight() const;

  // The window's keyboard and focus rules, as the keys and activation exercise them.
  void FocusNext();
  void FocusPrevious();
  // Members of the focus cycle at this moment, first to last.
  std::vector<Unit*> FocusCycle() const;
  Unit* FocusedUnit() const;

  bool Exists() const;
  // Marked by CloseWindowUnit; the window is destroyed when the close request arrives.
  bool IsClosing() const;

  // Destroys the window and its controls now: the widgets go, the timers stop and no
  // event fires any more. The C++ objects stay as empty shells, so Exists() stays
  // answerable and references held by handlers never dangle. The close request and the
  // title bar's close use it; tests use it to drop a window they loaded.
  void Destroy();

  // The window's own geometry is its outer frame on the screen.
  int Left() const override;
  int Top() const override;
  int Width() const override;
  int Height() const override;
  void SetLeft(int left) override;
  void SetTop(int top) override;
  void SetWidth(int width) override;
  void SetHeight(int height) override;

  std::function<void()> onCreated;
  std::function<void()> onMoved;
  std::function<void()> onResized;

  // The layer's own bookkeeping (private header window_state.h).
  WindowState& State() const { return *state_; }

 protected:
  using Unit::Unit;
  std::unique_ptr<WindowState> state_;
};

template <typename T>
T& Window::Get(const std::string& name) const {
  return dynamic_cast<T&>(*Find(name));
}

}  // namespace quorvel::ui
