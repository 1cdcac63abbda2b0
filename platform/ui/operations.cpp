/*
 * Functions that handlers call on a window and its controls: they check or normalise the
 * arguments, then leave the work to the unit's own methods or to the window's shared state.
 * Closing is only posted here, so a handler can go on using the window until it returns.
 */
#include "ui/operations.h"

#include <QCoreApplication>
#include <QEvent>

#include "runtime/runtime_error.h"
#include "ui/window_state.h"

namespace quorvel::ui {

void SetUnitFocus(Unit& unit) {
  Window& window = *unit.Owner();
  unit.RequireLoaded();
  QWidget* widget = unit.Widget();
  if (widget == nullptr) return;
  WindowState& state = window.State();
  if (!state.widget->isActiveWindow()) {
    // The focus arrives when the window is active again: it goes to this control then.
    if (&unit != &window) {
      state.remembered = &unit;
      state.rememberedQuiet = false;
    }
    // Qt only records the focus widget of an inactive window, and activateWindow merely asks for
    // the activation, which may come later.
    widget->setFocus(Qt::OtherFocusReason);
    state.widget->activateWindow();
    return;
  }
  widget->setFocus(Qt::OtherFocusReason);
}

int GetClientWidth(const Window& window) { return window.ClientWidth(); }

int GetClientHeight(const Window& window) { return window.ClientHeight(); }

Unit& FindUnitByTag(Window& window, int tag) {
  window.RequireLoaded();
  if (window.Tag() == tag) return window;
  for (Unit* unit : window.Units()) {
    if (unit->Tag() == tag) return *unit;
  }
  // Nothing is returned after this call, so the function relies on it not coming back.
  ReportRuntimeError(std::nullopt, Gbk("未找到指定标记的组件"));
}

void CloseWindowUnit(Window& window) {
  window.RequireLoaded();
  WindowState& state = window.State();
  // The flag is set at once while the event waits in the queue, which takes ownership of it.
  state.closing = true;
  QCoreApplication::postEvent(state.widget, new QEvent(static_cast<QEvent::Type>(CloseRequestEventType())));
}

void ClearTree(TreeBox& tree) { tree.Clear(); }

int AddTreeItem(TreeBox& tree, std::optional<int> parent, const GbkString& text, std::optional<int> image,
                std::optional<int> selectedImage) {
  const int normal = std::max(0, image.value_or(0));
  // An image of -3 with no selected image gives 0 and 0; image 4 with selected image -1 gives 4
  // and 4.
  int selected = selectedImage.value_or(normal);
  if (selected < 0) selected = normal;
  if (parent && (*parent < 0 || *parent >= tree.Count())) parent.reset();
  return tree.Add(parent, text, normal, selected);
}

int GetTreeItemCount(const TreeBox& tree) { return tree.Count(); }

GbkString GetTreeItemText(const TreeBox& tree, int index) { return tree.ItemText(index); }

void SetStatusPartWidth(StatusBar& bar, int part, std::optional<int> width) {
  if (part < 0 || part >= bar.PartCount()) return;
  bar.SetPartWidth(part, std::max(-1, width.value_or(50)));
}

}  // namespace quorvel::ui
