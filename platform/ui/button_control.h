#pragma once

#include <QPointer>
#include <QPushButton>

#include "ui/controls.h"
#include "ui/form_description.h"

namespace quorvel::ui {

// 按钮 on a QPushButton: caption or picture centred, never a default button of Qt's own
// (the window's Enter rule decides what a default button does).
class ButtonControl final : public Button {
 public:
  ButtonControl(Window& owner, const ControlDescription& description, QWidget* client);

 private:
  QPointer<QPushButton> button_;
};

}  // namespace quorvel::ui
