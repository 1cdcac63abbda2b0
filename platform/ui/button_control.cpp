/*
 * Sets up a push button from its description and passes its clicks on to the owner window's event
 * handling.
 */
#include "ui/button_control.h"

#include "ui/system_look.h"
#include "ui/window_state.h"

namespace quorvel::ui {

ButtonControl::ButtonControl(Window& owner, const ControlDescription& description, QWidget* client)
    : Button(&owner, description.name, UnitKind::Button, description.tag, description.tabStop, description.tabOrder,
             nullptr) {
  isDefault_ = description.settings.value("default").toBool(false);
  button_ = new QPushButton(client);
  button_->setAutoDefault(false);
  button_->setDefault(false);
  button_->setFocusPolicy(Qt::StrongFocus);
  const QPixmap picture = LoadPicture(description.picture);
  // A named picture rules out the caption even when it yields a null pixmap; the icon size is then
  // 0 by 0.
  if (!description.picture.empty()) {
    button_->setIcon(QIcon(picture));
    button_->setIconSize(picture.isNull() ? QSize(0, 0) : picture.size());
  } else {
    button_->setText(GbkToQString(description.caption));
  }
  // onClicked is read at click time, so a handler may be assigned after construction.
  QObject::connect(button_, &QPushButton::clicked, button_, [this] { FireEvent(*Owner(), onClicked); });
  SetWidget(button_);
}

}  // namespace quorvel::ui
