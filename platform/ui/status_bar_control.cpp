#include "ui/status_bar_control.h"

#include <QJsonArray>
#include <QPainter>
#include <algorithm>

namespace quorvel::ui {

StatusBarWidget::StatusBarWidget(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  // The bar lies on top of the trees and the pane and hides what it covers.
  setAutoFillBackground(true);
}

std::vector<int> StatusBarWidget::PartRights() const {
  std::vector<int> rights;
  int right = 0;
  for (int width : widths) {
    right = width == -1 ? this->width() : right + width;
    rights.push_back(right);
  }
  return rights;
}

void StatusBarWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  int left = 0;
  for (int right : PartRights()) {
    // Each part is a sunken panel with a gap of two pixels before the next one.
    const QRect part(left, 2, std::max(0, std::min(right, width()) - left - 2), height() - 2);
    if (part.width() > 0) {
      painter.setPen(palette().color(QPalette::Dark));
      painter.drawLine(part.topLeft(), part.topRight());
      painter.drawLine(part.topLeft(), part.bottomLeft());
      painter.setPen(palette().color(QPalette::Light));
      painter.drawLine(part.bottomLeft(), part.bottomRight());
      painter.drawLine(part.topRight(), part.bottomRight());
    }
    left = right;
  }
}

StatusBarControl::StatusBarControl(Window& owner, const ControlDescription& description, QWidget* client)
    : StatusBar(&owner, description.name, UnitKind::StatusBar, description.tag, description.tabStop,
                description.tabOrder, nullptr) {
  bar_ = new StatusBarWidget(client);
  for (const QJsonValue& width : description.settings.value("parts").toArray()) bar_->widths.push_back(width.toInt());
  SetWidget(bar_);
}

int StatusBarControl::PartCount() const {
  RequireLoaded();
  return static_cast<int>(bar_->widths.size());
}

int StatusBarControl::PartWidth(int part) const {
  RequireLoaded();
  if (part < 0 || part >= PartCount()) return 0;
  return bar_->widths[part];
}

void StatusBarControl::SetPartWidth(int part, int width) {
  RequireLoaded();
  if (part < 0 || part >= PartCount()) return;
  bar_->widths[part] = width;
  bar_->update();
}

int StatusBarControl::PlatformHeight() const {
  // A line of the default font with the bar's borders, and never below the classic 20.
  return std::max(20, bar_->fontMetrics().height() + 6);
}

void StatusBarControl::Dock(int clientWidth, int clientHeight) {
  if (!bar_) return;
  const int height = PlatformHeight();
  bar_->setGeometry(0, clientHeight - height, clientWidth, height);
}

}  // namespace quorvel::ui
