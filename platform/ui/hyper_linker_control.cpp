#include "ui/hyper_linker_control.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/link_opening.h"
#include "ui/system_look.h"

namespace quorvel::ui {

namespace {
LinkOpener& Opener() {
  static LinkOpener opener = OpenLink;
  return opener;
}
}  // namespace

void SetLinkOpener(LinkOpener opener) { Opener() = std::move(opener); }

LinkWidget::LinkWidget(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
}

QColor LinkWidget::CurrentColour() const {
  if (hovered_) return kLinkHoverColour;
  return opened ? kLinkOpenedColour : kLinkColour;
}

void LinkWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kButtonFace);
  painter.setPen(CurrentColour());
  painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, caption.isEmpty() ? target : caption);
}

void LinkWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (!target.isEmpty() && Opener()(QUrl(target, QUrl::TolerantMode))) {
    opened = true;
    update();
  }
}

void LinkWidget::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void LinkWidget::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

HyperLinkerControl::HyperLinkerControl(Window& owner, const ControlDescription& description, QWidget* client)
    : HyperLinker(&owner, description.name, UnitKind::HyperLinker, description.tag, description.tabStop,
                  description.tabOrder, nullptr) {
  link_ = new LinkWidget(client);
  link_->caption = GbkToQString(description.caption);
  link_->target = description.settings.value("target").toString();
  SetWidget(link_);
}

void HyperLinkerControl::SetCaption(const GbkString& text) {
  RequireLoaded();
  link_->caption = GbkToQString(text);
  link_->update();
}

void HyperLinkerControl::SetLinkTarget(const GbkString& target) {
  RequireLoaded();
  link_->target = GbkToQString(target);
  link_->update();
}

GbkString HyperLinkerControl::Caption() const {
  RequireLoaded();
  return QStringToGbk(link_->caption);
}

GbkString HyperLinkerControl::LinkTarget() const {
  RequireLoaded();
  return QStringToGbk(link_->target);
}

}  // namespace quorvel::ui
