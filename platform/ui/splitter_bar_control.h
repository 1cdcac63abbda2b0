#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/controls.h"
#include "ui/form_description.h"

namespace quorvel::ui {

// The inverted half-tone copy of the bar that follows the mouse during a drag.
class DragBandWidget final : public QWidget {
 public:
  explicit DragBandWidget(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A vertical bar in the button face with a raised edge. A left-button drag moves a copy
// sideways; releasing it at a new place reports the old and the new left. The bar itself
// stays where it is.
class SplitterWidget final : public QWidget {
 public:
  SplitterWidget(QWidget* parent, SplitterBar& unit);
  bool Dragging() const { return dragging_; }
  // The copy while dragging; nullptr otherwise.
  QWidget* Band() const { return band_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool event(QEvent* event) override;

 private:
  int ClientX(const QMouseEvent& event) const;
  void EndDrag();

  SplitterBar& unit_;
  bool dragging_ = false;
  int pressX_ = 0;
  int startLeft_ = 0;
  int copyLeft_ = 0;
  QPointer<DragBandWidget> band_;
};

class SplitterBarControl final : public SplitterBar {
 public:
  SplitterBarControl(Window& owner, const ControlDescription& description, QWidget* client);
  SplitterWidget* Bar() const { return bar_; }

 private:
  QPointer<SplitterWidget> bar_;
};

}  // namespace quorvel::ui
