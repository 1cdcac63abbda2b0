#pragma once

// The controls that only draw: 标签 (label) and 外形框 (shape box).

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include "ui/controls.h"
#include "ui/form_description.h"

namespace quorvel::ui {

// A caption on one line, left and vertically centred, or a picture repeated from the top
// left corner to fill the label. Clicks pass through to what lies beneath.
class LabelWidget final : public QWidget {
 public:
  LabelWidget(QWidget* parent, QString caption, QPixmap picture);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  QPixmap picture_;
};

class LabelControl final : public Label {
 public:
  LabelControl(Window& owner, const ControlDescription& description, QWidget* client);
};

// A rectangle with a raised edge (white along the top and left, black along the bottom and
// right) filled with its fill colour, on its ground colour.
class ShapeWidget final : public QWidget {
 public:
  ShapeWidget(QWidget* parent, QColor fill, QColor ground);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_;
  QColor ground_;
};

class ShapeBoxControl final : public ShapeBox {
 public:
  ShapeBoxControl(Window& owner, const ControlDescription& description, QWidget* client);
};

}  // namespace quorvel::ui
