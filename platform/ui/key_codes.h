#pragma once

// Keys as the key-down event reports them: the platform's virtual-key code and the shift
// state (1 Ctrl + 2 Shift + 4 Alt).

#include <Qt>

class QKeyEvent;

namespace quorvel::ui {

inline constexpr int kKeyEnter = 13;

// Numeric-keypad digits, minus, point and slash give the codes of the ordinary keys;
// shifted symbols give the code of the key they are on (US layout).
int VirtualKeyCode(const QKeyEvent& event);
int ShiftState(Qt::KeyboardModifiers modifiers);

}  // namespace quorvel::ui
