/*
 * Draws a clickable line of text and opens its target through the desktop; the control class
 * around it converts between GBK and the widget's QString. Painting uses two caches, the measured
 * line and the finished picture. TextChanged drops both and Redraw only the picture, and
 * paintEvent rebuilds what is missing. A click starts the opening and returns at once; the answer
 * comes later and may change the colour.
 */
#include "ui/hyper_linker_control.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>

#include "ui/link_opening.h"
#include "ui/system_look.h"

namespace quorvel::ui {

LinkWidget::LinkWidget(QWidget* parent) : QWidget(parent) {
  // A click on the link leaves the keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  // It fills every pixel, so a move can shift its picture instead of drawing it again.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void LinkWidget::SetCaption(const QString& caption) {
  caption_ = caption;
  TextChanged();
}

void LinkWidget::SetTarget(const QString& target) {
  target_ = target;
  TextChanged();
}

QString LinkWidget::OpeningText() const { return mailLink_ ? QStringLiteral("mailto:") + target_ : target_; }

// Hovering wins over opened, so an opened link shows its own colour only after the mouse has left.
QColor LinkWidget::CurrentColour() const {
  if (hovered_) return kLinkHoverColour;
  return opened_ ? kLinkOpenedColour : kLinkColour;
}

// The measured line depends on text, font and width, so a change to one of these must come through
// here; Redraw alone would paint the old line.
void LinkWidget::TextChanged() {
  lineStale_ = true;
  Redraw();
}

// The null pixmap tells paintEvent to draw again. update() only schedules that, so several changes
// in a row cost one drawing.
void LinkWidget::Redraw() {
  drawn_ = QPixmap();
  update();
}

void LinkWidget::paintEvent(QPaintEvent*) {
  if (size().isEmpty()) return;
  if (lineStale_) {
    line_ = CentreLine(caption_.isEmpty() ? target_ : caption_, QFontMetricsF(font()), width());
    lineStale_ = false;
  }
  if (drawn_.isNull()) {
    // At a ratio of 2 a box of 100 x 20 gets 200 x 40 pixels, while the painter still works in 100
    // x 20 coordinates.
    drawn_ = QPixmap(size() * devicePixelRatio());
    drawn_.setDevicePixelRatio(devicePixelRatio());
    QPainter painter(&drawn_);
    painter.fillRect(rect(), kButtonFace);
    painter.setFont(font());
    painter.setPen(CurrentColour());
    painter.drawText(QRectF(line_.left, 0, line_.width, height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, line_.shown);
  }
  QPainter(this).drawPixmap(0, 0, drawn_);
}

void LinkWidget::resizeEvent(QResizeEvent* event) {
  // The width moves the centred line; the height only the picture.
  if (event->size().width() != event->oldSize().width()) {
    TextChanged();
  } else {
    Redraw();
  }
}

void LinkWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) TextChanged();
}

void LinkWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || target_.isEmpty()) return;
  // A counter, not a flag: after two clicks the first answer leaves 1, and IsOpening() holds until
  // the second.
  ++openings_;
  OpenLink(OpeningText(), [self = QPointer<LinkWidget>(this)](bool opened) {
    // The widget may be deleted before the desktop answers; the QPointer is null then.
    if (!self) return;
    --self->openings_;
    if (!opened) return;
    self->opened_ = true;
    self->Redraw();
  });
}

void LinkWidget::enterEvent(QEnterEvent*) {
  hovered_ = true;
  Redraw();
}

void LinkWidget::leaveEvent(QEvent*) {
  hovered_ = false;
  Redraw();
}

HyperLinkerControl::HyperLinkerControl(Window& owner, const ControlDescription& description, QWidget* client)
    : HyperLinker(&owner, description.name, UnitKind::HyperLinker, description.tag, description.tabStop,
                  description.tabOrder, nullptr) {
  // The client is the Qt parent and deletes the widget; link_ then turns null by itself.
  link_ = new LinkWidget(client);
  link_->SetMailLink(description.settings.value("linkKind").toString() == QStringLiteral("email"));
  link_->SetCaption(GbkToQString(description.caption));
  link_->SetTarget(description.settings.value("target").toString());
  SetWidget(link_);
}

void HyperLinkerControl::SetCaption(const GbkString& text) {
  RequireLoaded();
  link_->SetCaption(GbkToQString(text));
}

void HyperLinkerControl::SetLinkTarget(const GbkString& target) {
  RequireLoaded();
  link_->SetTarget(GbkToQString(target));
}

// Converted back from the widget's text, as no GBK copy is kept.
GbkString HyperLinkerControl::Caption() const {
  RequireLoaded();
  return QStringToGbk(link_->Caption());
}

GbkString HyperLinkerControl::LinkTarget() const {
  RequireLoaded();
  return QStringToGbk(link_->Target());
}

}  // namespace quorvel::ui
