/*
 * Turns a left-button drag on a bar into a single event with the old and the new left. The press
 * records the start and creates the band, moves shift only the band, and the release fires the
 * event if the place has changed. Cancelled drags also end in EndDrag, but without an event.
 */
#include "ui/splitter_bar_control.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <qdrawutil.h>

#include "ui/window_state.h"

namespace quorvel::ui {

DragBandWidget::DragBandWidget(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void DragBandWidget::paintEvent(QPaintEvent*) {
  // Inverts every other pixel of what lies beneath.
  QPainter painter(this);
  // XOR with white flips every bit of a channel: button face 212, 208, 200 becomes 43, 47, 55.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.fillRect(rect(), QBrush(Qt::white, Qt::Dense4Pattern));
}

SplitterWidget::SplitterWidget(QWidget* parent, SplitterBar& unit) : QWidget(parent), unit_(unit) {
  setCursor(Qt::SplitHCursor);
  // A click gives the bar the keyboard focus, without which Escape would not reach keyPressEvent
  // during a drag.
  setFocusPolicy(Qt::StrongFocus);
}

void SplitterWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  qDrawWinPanel(&painter, rect(), palette(), false, &palette().brush(QPalette::Button));
}

// Only differences between two of these values are used, so the offset between the window and the
// bar's parent cancels out.
int SplitterWidget::ClientX(const QMouseEvent& event) const {
  return mapTo(window(), event.position().toPoint()).x();
}

void SplitterWidget::mousePressEvent(QMouseEvent* event) {
  // A right press cancels the drag; the left release that follows finds dragging_ false and fires
  // nothing.
  if (event->button() == Qt::RightButton && dragging_) {
    EndDrag();
    return;
  }
  if (event->button() != Qt::LeftButton || dragging_) return;
  dragging_ = true;
  pressX_ = ClientX(*event);
  startLeft_ = x();
  copyLeft_ = startLeft_;
  band_ = new DragBandWidget(parentWidget());
  band_->setGeometry(geometry());
  band_->show();
  band_->raise();
  grabMouse();
}

void SplitterWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  const int rightmost = parentWidget()->width() - width();
  // With a parent 600 wide and a bar of 6, rightmost is 594: a bar at 200 pressed at 203 goes to
  // 150 for a mouse at 153, and to 594 for one at 900. The outer max gives 0 even when the parent
  // is narrower than the bar.
  copyLeft_ = std::max(0, std::min(startLeft_ + ClientX(*event) - pressX_, rightmost));
  band_->move(copyLeft_, y());
}

void SplitterWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragging_) return;
  const int oldLeft = startLeft_;
  const int newLeft = copyLeft_;
  // The drag ends before the event fires, so a handler that hides or moves the bar finds no
  // capture or band left.
  EndDrag();
  if (newLeft != oldLeft) FireEvent(*unit_.Owner(), unit_.onPositionChanged, oldLeft, newLeft);
}

void SplitterWidget::keyPressEvent(QKeyEvent* event) {
  if (dragging_ && event->key() == Qt::Key_Escape) {
    EndDrag();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Losing the focus, being hidden or the window losing the activation takes the mouse
// capture away: the drag ends without an event.
void SplitterWidget::focusOutEvent(QFocusEvent* event) {
  if (dragging_) EndDrag();
  QWidget::focusOutEvent(event);
}

void SplitterWidget::hideEvent(QHideEvent* event) {
  if (dragging_) EndDrag();
  QWidget::hideEvent(event);
}

bool SplitterWidget::event(QEvent* event) {
  if (dragging_ && (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::UngrabMouse)) EndDrag();
  return QWidget::event(event);
}

void SplitterWidget::EndDrag() {
  // Cleared first, so that an ungrab or hide event arriving during the cleanup does not enter
  // EndDrag again.
  dragging_ = false;
  releaseMouse();
  if (band_) {
    band_->hide();
    band_->deleteLater();
    band_ = nullptr;
  }
}

SplitterBarControl::SplitterBarControl(Window& owner, const ControlDescription& description, QWidget* client)
    : SplitterBar(&owner, description.name, UnitKind::SplitterBar, description.tag, description.tabStop,
                  description.tabOrder, nullptr) {
  bar_ = new SplitterWidget(client, *this);
  SetWidget(bar_);
}

}  // namespace quorvel::ui
