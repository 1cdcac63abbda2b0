#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls.h"

namespace quorvel::ui {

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

  std::function<void()> onCreated;
  std::function<void()> onMoved;
  std::function<void()> onResized;

 protected:
  using Unit::Unit;
};

template <typename T>
T& Window::Get(const std::string& name) const {
  return dynamic_cast<T&>(*Find(name));
}

}  // namespace quorvel::ui
