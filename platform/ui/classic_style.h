#pragma once

#include <QProxyStyle>

namespace quorvel::ui {

// Qt's classic "Windows" style, with the page areas of a scroll bar filled a band of rows at
// a time. Qt's raster engine hands a fill of a hundred rows or more to its thread pool and
// waits for the pool; on a busy machine that wait costs milliseconds, far more than the fill,
// and a tall scroll bar repaints on every change of its range. The bands draw the same pixels
// on the GUI thread alone.
class ClassicStyle final : public QProxyStyle {
 public:
  ClassicStyle();

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
};

}  // namespace quorvel::ui
