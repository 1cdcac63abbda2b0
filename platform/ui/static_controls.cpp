/*
 * Builds the label and the shape box from their form descriptions. Each constructor resolves the
 * picture or the colours once and hands a widget to SetWidget; painting then works from those
 * stored values and the palette.
 */
#include "ui/static_controls.h"

#include <QPainter>

#include "ui/system_look.h"

namespace quorvel::ui {

LabelWidget::LabelWidget(QWidget* parent, QString caption, QPixmap picture)
    : QWidget(parent), caption_(std::move(caption)), picture_(std::move(picture)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void LabelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A picture takes the place of the caption. An empty path and a file that fails to load both
  // give a null pixmap, so the caption is drawn then.
  if (!picture_.isNull()) {
    painter.drawTiledPixmap(rect(), picture_);
    return;
  }
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption_);
}

LabelControl::LabelControl(Window& owner, const ControlDescription& description, QWidget* client)
    : Label(&owner, description.name, UnitKind::Label, description.tag, description.tabStop, description.tabOrder,
            nullptr) {
  SetWidget(new LabelWidget(client, GbkToQString(description.caption), LoadPicture(description.picture)));
}

ShapeWidget::ShapeWidget(QWidget* parent, QColor fill, QColor ground)
    : QWidget(parent), fill_(fill), ground_(ground) {
  setFocusPolicy(Qt::NoFocus);
}

void ShapeWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect all = rect();
  painter.fillRect(all, ground_);
  if (all.width() <= 0 || all.height() <= 0) return;
  // In a box of 10 by 6 the fill covers 8 by 4 from (1, 1), leaving one pixel on each side for the
  // edges.
  painter.fillRect(all.adjusted(1, 1, -1, -1), fill_);
  painter.setPen(Qt::white);
  painter.drawLine(all.topLeft(), all.topRight());
  painter.drawLine(all.topLeft(), all.bottomLeft());
  // Black is drawn last and so wins the two corners it shares with white, top right and bottom
  // left.
  painter.setPen(Qt::black);
  painter.drawLine(all.bottomLeft(), all.bottomRight());
  painter.drawLine(all.topRight(), all.bottomRight());
}

ShapeBoxControl::ShapeBoxControl(Window& owner, const ControlDescription& description, QWidget* client)
    : ShapeBox(&owner, description.name, UnitKind::ShapeBox, description.tag, description.tabStop,
               description.tabOrder, nullptr) {
  // A missing or malformed colour falls back to the button face, the same as the window's ground.
  SetWidget(new ShapeWidget(client, ColourSetting(description.settings, "fill", kButtonFace),
                            ColourSetting(description.settings, "ground", kButtonFace)));
}

}  // namespace quorvel::ui
