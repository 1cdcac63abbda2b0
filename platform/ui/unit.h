#pragma once

#include <functional>
#include <string>

#include "text/gbk.h"

class QWidget;

namespace quorvel::ui {

class Window;

enum class UnitKind {
  Window,       // 窗口
  Button,       // 按钮
  EditBox,      // 编辑框
  Label,        // 标签
  ShapeBox,     // 外形框
  HyperLinker,  // 超级链接框
  TreeBox,      // 树型框
  StatusBar,    // 状态条
  SplitterBar,  // 分隔条
  Timer,        // 时钟
  Printer,      // 打印机 (windowless)
  DbConnection, // 数据库连接 (windowless)
  RecordSet,    // 记录集 (windowless)
};

// Geometry written to a unit is clamped: sizes to 0 … 32627, positions to −32627 … 32627.
inline constexpr int kMaxCoordinate = 32627;

// A control of a window, or the window itself. Controls are named by their kind's Chinese
// name and a number ("编辑框2"); names are UTF-8, as they stand in the form description.
class Unit {
 public:
  virtual ~Unit();
  Unit(const Unit&) = delete;
  Unit& operator=(const Unit&) = delete;

  const std::string& Name() const { return name_; }
  UnitKind Kind() const { return kind_; }
  // The tag read as a decimal integer; an empty tag reads as 0.
  int Tag() const { return tag_; }
  bool HasTabStop() const { return tabStop_; }
  int TabOrder() const { return tabOrder_; }
  bool IsWindowless() const;
  // Whether the kind can take the keyboard focus (buttons, edit boxes, trees, splitters).
  bool TakesFocus() const;

  // Controls: position in the main window's client area. The window: on the screen, and
  // its outer size, frame and title bar included.
  virtual int Left() const;
  virtual int Top() const;
  virtual int Width() const;
  virtual int Height() const;
  virtual void SetLeft(int left);
  virtual void SetTop(int top);
  virtual void SetWidth(int width);
  virtual void SetHeight(int height);

  bool Visible() const;
  void SetVisible(bool visible);
  bool Enabled() const;
  bool HasFocus() const;

  // Got the keyboard focus, however it came; bound by the form description.
  std::function<void()> onGotFocus;

  // The Qt widget behind the unit; nullptr for windowless units. A control that keeps work
  // for its widget until the event loop runs does it first, so the widget shows the
  // control's current state to whoever looks at it.
  QWidget* Widget() const {
    BringWidgetUpToDate();
    return widget_;
  }
  Window* Owner() const { return owner_; }

  // Every operation on a unit of a destroyed window ends in the runtime-error stop
  // "未载入欲访问窗口组件所在的窗口".
  void RequireLoaded() const;

 protected:
  Unit(Window* owner, std::string name, UnitKind kind, int tag, bool tabStop, int tabOrder, QWidget* widget);
  void SetWidget(QWidget* widget) { widget_ = widget; }
  virtual void BringWidgetUpToDate() const {}

  // The window drops its units' widgets when it is destroyed.
  friend class Window;

 private:
  Window* owner_;
  std::string name_;
  UnitKind kind_;
  int tag_;
  bool tabStop_;
  int tabOrder_;
  QWidget* widget_;
};

}  // namespace quorvel::ui
