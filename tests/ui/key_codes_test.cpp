// The key codes and shift states that the key-down event reports.

#include <gtest/gtest.h>

#include <QKeyEvent>

#include "ui/key_codes.h"

namespace quorvel::ui {
namespace {

// Each case builds a key event by hand and checks the one code it maps to, so no window or focus
// is involved.
TEST(VirtualKeyCode, MapsKeysToThePlatformCodes) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    int code;
  };
  const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
  // Some pairs matter. Minus gives 189 on the keypad and on the main block alike, while keypad
  // asterisk and plus have 106 and 107. Shift with 1 arrives as Key_Exclam but reports 49, the
  // code of the 1 key. Backtab reports 9 like Tab, and an unknown key carrying a Chinese character
  // reports 229.
  const std::vector<Case> cases = {
      {Qt::Key_Return, {}, "\r", 13},       {Qt::Key_Enter, keypad, "\r", 13},  {Qt::Key_A, {}, "a", 65},
      {Qt::Key_Z, Qt::ShiftModifier, "Z", 90}, {Qt::Key_0, {}, "0", 48},      {Qt::Key_7, keypad, "7", 55},
      {Qt::Key_Minus, keypad, "-", 189},    {Qt::Key_Period, keypad, ".", 190}, {Qt::Key_Slash, keypad, "/", 191},
      {Qt::Key_Minus, {}, "-", 189},        {Qt::Key_Asterisk, keypad, "*", 106}, {Qt::Key_Plus, keypad, "+", 107},
      {Qt::Key_Exclam, Qt::ShiftModifier, "!", 49}, {Qt::Key_F1, {}, "", 112}, {Qt::Key_F12, {}, "", 123},
      {Qt::Key_Escape, {}, "", 27},         {Qt::Key_Backtab, Qt::ShiftModifier, "", 9}, {Qt::Key_Down, {}, "", 40},
      {Qt::Key_Delete, {}, "", 46},         {Qt::Key_Control, Qt::ControlModifier, "", 17},
      {Qt::Key_unknown, {}, QString::fromUtf8("麻"), 229},
  };
  for (const Case& c : cases) {
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
    EXPECT_EQ(VirtualKeyCode(event), c.code) << "Qt key 0x" << std::hex << c.key;
  }
}

// Ctrl, Shift and Alt are separate bits, so all three give 1 + 2 + 4 = 7. The keypad modifier in
// the last check adds nothing.
TEST(ShiftState, AddsCtrlShiftAndAlt) {
  EXPECT_EQ(ShiftState(Qt::NoModifier), 0);
  EXPECT_EQ(ShiftState(Qt::ControlModifier), 1);
  EXPECT_EQ(ShiftState(Qt::ShiftModifier), 2);
  EXPECT_EQ(ShiftState(Qt::AltModifier), 4);
  EXPECT_EQ(ShiftState(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier), 7);
}

}  // namespace
}  // namespace quorvel::ui
