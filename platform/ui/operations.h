#pragma once

// The operations through which the program's handlers work on a window and its controls.

#include <optional>

#include "ui/window.h"

namespace quorvel::ui {

// Gives the control the keyboard focus; its got-the-focus event fires when the focus
// moves to it (a control that already has the focus gets no second event).
void SetUnitFocus(Unit& unit);

int GetClientWidth(const Window& window);
int GetClientHeight(const Window& window);

// The window itself (empty tag, 0) is examined first, then the controls in control order.
// No match: the runtime-error stop "未找到指定标记的组件".
Unit& FindUnitByTag(Window& window, int tag);

// Marks the window as closing and posts it a close request; the window is destroyed when
// the message loop delivers it, after the current handler has returned.
void CloseWindowUnit(Window& window);

void ClearTree(TreeBox& tree);
// Adds after the last child of the parent, or after the last top-level item when no
// parent is given or no item has that index. The image defaults to 0 and a negative one
// becomes 0; the selected image defaults to the image, and a negative one becomes it.
int AddTreeItem(TreeBox& tree, std::optional<int> parent, const GbkString& text,
                std::optional<int> image = std::nullopt, std::optional<int> selectedImage = std::nullopt);
int GetTreeItemCount(const TreeBox& tree);
GbkString GetTreeItemText(const TreeBox& tree, int index);

// An index outside the bar's parts does nothing; an omitted width means 50, and a width
// below -1 becomes -1 (reaching the bar's right end).
void SetStatusPartWidth(StatusBar& bar, int part, std::optional<int> width = std::nullopt);

}  // namespace quorvel::ui
