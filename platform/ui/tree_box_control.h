#pragma once

#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QTreeWidget>
#include <map>
#include <utility>
#include <vector>

#include "ui/controls.h"
#include "ui/form_description.h"

namespace quorvel::ui {

// A tree of one column without a header; items are not edited in place and the selection
// shows only while the tree has the focus. Every input that may change the selection
// carries its cause: 0 keyboard, 1 mouse, 2 anything else.
class TreeWidget final : public QTreeWidget {
 public:
  TreeWidget(QWidget* parent, bool buttons, bool lines);
  int cause = 2;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;

 private:
  bool buttons_;
  bool lines_;
};

// 树型框 over a QTreeWidget. Items are kept in a list in pre-order (each item before its
// children), which is what the item indexes count.
class TreeBoxControl final : public TreeBox {
 public:
  TreeBoxControl(Window& owner, const ControlDescription& description, QWidget* client);

  // Removes every item without reporting a selection change: a cleared tree has no
  // selection to report, and a handler of the change would run in the middle of whatever
  // emptied the tree.
  void Clear() override;
  int Add(std::optional<int> parent, const GbkString& text, int image, int selectedImage) override;
  int Count() const override;
  GbkString ItemText(int index) const override;
  int ItemImage(int index) const override;
  int ItemSelectedImage(int index) const override;
  int ItemParent(int index) const override;
  bool ItemExpanded(int index) const override;
  int SelectedIndex() const override;
  void SelectItem(int index) override;

  TreeWidget* Tree() const { return tree_; }
  QTreeWidgetItem* Item(int index) const;
  // Reports a change of the selected item, with the tree's current cause.
  void OnSelectionChanged();

 private:
  int IndexOf(const QTreeWidgetItem* item) const;
  QIcon IconFor(int image, int selectedImage);
  void OnCollapsed(QTreeWidgetItem* item);

  QPointer<TreeWidget> tree_;
  std::vector<QPixmap> images_;
  std::map<std::pair<int, int>, QIcon> icons_;
  std::vector<QTreeWidgetItem*> order_;
  QTreeWidgetItem* selected_ = nullptr;
};

}  // namespace quorvel::ui
