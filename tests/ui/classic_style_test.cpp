// The program's style draws every scroll bar exactly as Qt's classic "Windows" style does.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <memory>

#include "ui/classic_style.h"
#include "ui/system_look.h"

namespace quorvel {
namespace {

struct ScrollBarCase {
  Qt::Orientation orientation;
  int length;  // along the bar
  int value;
  QStyle::SubControl pressed;
  QPoint brushOrigin;
};

QStyleOptionSlider ScrollBarOption(const ScrollBarCase& c) {
  QStyleOptionSlider option;
  const int thickness = 16;
  option.rect = c.orientation == Qt::Vertical ? QRect(0, 0, thickness, c.length) : QRect(0, 0, c.length, thickness);
  option.orientation = c.orientation;
  option.palette = ui::WindowPalette();
  option.state = QStyle::State_Enabled;
  if (c.orientation == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
  option.minimum = 0;
  option.maximum = 40;
  option.pageStep = 26;
  option.singleStep = 1;
  option.sliderPosition = option.sliderValue = c.value;
  option.subControls = QStyle::SC_All;
  option.activeSubControls = c.pressed;
  if (c.pressed != QStyle::SC_None) option.state |= QStyle::State_Sunken;
  return option;
}

constexpr QRgb kGround = 0xffff00ff;  // magenta, which the classic look never draws

// Whether the bar painted all of its rectangle.
bool CoversItsRect(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == kGround) return false;
    }
  }
  return true;
}

QImage Draw(const QStyle& style, const ScrollBarCase& c) {
  const QStyleOptionSlider option = ScrollBarOption(c);
  QImage image(option.rect.size(), QImage::Format_RGB32);
  image.fill(kGround);
  QPainter painter(&image);
  painter.setBrushOrigin(c.brushOrigin);
  style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, nullptr);
  return image;
}

TEST(ClassicStyle, DrawsScrollBarsPixelForPixelAsTheWindowsStyle) {
  const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
  ASSERT_NE(windows, nullptr);
  const ui::ClassicStyle classic;
  const ScrollBarCase cases[] = {
      {Qt::Vertical, 411, 0, QStyle::SC_None, {0, 0}},  // the result pane of the designed window
      {Qt::Vertical, 411, 20, QStyle::SC_None, {0, 0}},
      {Qt::Vertical, 1000, 40, QStyle::SC_ScrollBarSubPage, {0, 0}},  // a page area held down
      {Qt::Vertical, 1000, 0, QStyle::SC_ScrollBarAddPage, {0, 0}},
      {Qt::Vertical, 733, 17, QStyle::SC_None, {1, 0}},  // the pattern's other phase
      {Qt::Vertical, 733, 17, QStyle::SC_None, {0, 1}},
      {Qt::Vertical, 65, 10, QStyle::SC_None, {0, 0}},  // page areas of about one band
      {Qt::Vertical, 40, 10, QStyle::SC_None, {0, 0}},
      {Qt::Horizontal, 600, 30, QStyle::SC_ScrollBarAddPage, {0, 0}},
  };
  for (const ScrollBarCase& c : cases) {
    const QImage expected = Draw(*windows, c);
    EXPECT_EQ(Draw(classic, c), expected) << c.length << " long, at " << c.value;
    EXPECT_TRUE(CoversItsRect(expected)) << c.length << " long, at " << c.value;
  }
}

}  // namespace
}  // namespace quorvel
