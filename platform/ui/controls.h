#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "ui/unit.h"

namespace quorvel::ui {

// 按钮: push button with a caption or a picture only; never a default button.
class Button : public Unit {
 public:
  using Unit::Unit;
  // A default button is clicked by a plain Enter; the main window has none.
  bool IsDefault() const { return isDefault_; }
  std::function<void()> onClicked;

 protected:
  bool isDefault_ = false;
};

// 编辑框: one line, or several (the result pane: read-only, wrapped, vertical scroll bar).
class EditBox : public Unit {
 public:
  using Unit::Unit;
  virtual GbkString Text() const = 0;
  virtual void SetText(const GbkString& text) = 0;
  virtual bool IsMultiLine() const = 0;
  virtual bool IsReadOnly() const = 0;
  // After every change of the content.
  std::function<void()> onTextChanged;
  // Key code (Windows virtual-key code, Enter 13) and shift state (1 Ctrl + 2 Shift + 4 Alt),
  // for each key that the window's keyboard rules leave to the box.
  std::function<void(int keyCode, int shiftState)> onKeyDown;
};

// 标签: caption on one line, or a picture repeated to fill the label.
class Label : public Unit {
 public:
  using Unit::Unit;
};

// 外形框: a drawn shape.
class ShapeBox : public Unit {
 public:
  using Unit::Unit;
};

// 超级链接框: a one-line link that opens its target when clicked.
class HyperLinker : public Unit {
 public:
  using Unit::Unit;
  virtual void SetCaption(const GbkString& text) = 0;
  // What the link opens; the box shows it when its caption is empty. An e-mail link's
  // target is the address, opened as "mailto:" and the address.
  virtual void SetLinkTarget(const GbkString& target) = 0;
  virtual GbkString Caption() const = 0;
  virtual GbkString LinkTarget() const = 0;
};

// 状态条: a bar of parts docked along the bottom of the client area.
class StatusBar : public Unit {
 public:
  using Unit::Unit;
  virtual int PartCount() const = 0;
  virtual int PartWidth(int part) const = 0;  // as last set; -1 reaches the bar's end
  virtual void SetPartWidth(int part, int width) = 0;
};

// 分隔条: a vertical bar the user drags sideways; it does not move itself.
class SplitterBar : public Unit {
 public:
  using Unit::Unit;
  // Once when a left-button drag ends at a new place: the bar's left before and the
  // dragged copy's left, in client coordinates.
  std::function<void(int oldLeft, int newLeft)> onPositionChanged;
};

// 时钟: a periodic timer, running from its creation while its window exists.
class Timer : public Unit {
 public:
  using Unit::Unit;
  std::function<void()> onTick;
};

// A tree item's images, as numbers into the tree's three-image list.
inline constexpr int kImageCategory = 0;
inline constexpr int kImageMedicine = 1;
inline constexpr int kImageSelectedMedicine = 2;

// 树型框: items named by their 0-based position in a walk over all items, each before its
// children; -1 means no item.
class TreeBox : public Unit {
 public:
  using Unit::Unit;
  virtual void Clear() = 0;
  virtual int Add(std::optional<int> parent, const GbkString& text, int image, int selectedImage) = 0;
  virtual int Count() const = 0;
  virtual GbkString ItemText(int index) const = 0;
  virtual int ItemImage(int index) const = 0;
  virtual int ItemSelectedImage(int index) const = 0;
  virtual int ItemParent(int index) const = 0;  // -1 for a top-level item
  virtual bool ItemExpanded(int index) const = 0;
  virtual int SelectedIndex() const = 0;
  // Selects the item as a click on it would (cause 1), for the program's users and tests.
  virtual void SelectItem(int index) = 0;
  // After every change of the selected item: cause 0 keyboard, 1 mouse, 2 otherwise.
  std::function<void(int cause)> onSelectionChanged;
};

// A windowless unit (打印机, 数据库连接, 记录集): named in the form, its behaviour elsewhere.
class WindowlessUnit : public Unit {
 public:
  using Unit::Unit;
};

}  // namespace quorvel::ui
