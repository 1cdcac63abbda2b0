#include "ui/classic_style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace quorvel::ui {

namespace {
// Well below the rows from which the raster engine splits a fill across threads, whether
// the fill makes one span a row or two.
constexpr int kBandRows = 32;

bool IsScrollBarPage(QStyle::ControlElement element) {
  return element == QStyle::CE_ScrollBarAddPage || element == QStyle::CE_ScrollBarSubPage;
}
}  // namespace

ClassicStyle::ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

void ClassicStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
  const QRect area = option->rect;
  if (!IsScrollBarPage(element) || area.height() <= kBandRows) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  // The page's pattern is aligned to the painter's brush origin, not to the area, so each
  // band draws exactly the rows of the whole.
  for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
    painter->save();
    painter->setClipRect(QRect(area.left(), top, area.width(), kBandRows), Qt::IntersectClip);
    QProxyStyle::drawControl(element, option, painter, widget);
    painter->restore();
  }
}

}  // namespace quorvel::ui
