/*
 * Translates Qt key events into virtual-key codes and a shift-state number. VirtualKeyCode tries
 * ranges that can be computed first, then two keypad exceptions, then a table, and last falls back
 * on whether the event carries text. The order matters, since the table holds the main-keyboard
 * answer for the keypad exceptions.
 */
#include "ui/key_codes.h"

#include <QKeyEvent>
#include <unordered_map>

namespace quorvel::ui {

int VirtualKeyCode(const QKeyEvent& event) {
  const int key = event.key();
  // Qt numbers these keys by their ASCII codes, A as 65 and 0 as 48, which are the virtual-key
  // codes too.
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
  // F1 to F24 are consecutive in both numberings: F5 gives 112 + 4 = 116.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
  // Keypad * and + have codes of their own. Without this test the table would give 56, the 8 key,
  // and 187, the = key.
  const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
  if (keypad && key == Qt::Key_Asterisk) return 106;
  if (keypad && key == Qt::Key_Plus) return 107;

  static const std::unordered_map<int, int> codes = {
      {Qt::Key_Backspace, 8},   {Qt::Key_Tab, 9},        {Qt::Key_Backtab, 9},     {Qt::Key_Clear, 12},
      {Qt::Key_Return, 13},     {Qt::Key_Enter, 13},     {Qt::Key_Shift, 16},      {Qt::Key_Control, 17},
      {Qt::Key_Alt, 18},        {Qt::Key_Pause, 19},     {Qt::Key_CapsLock, 20},   {Qt::Key_Escape, 27},
      {Qt::Key_Space, 32},      {Qt::Key_PageUp, 33},    {Qt::Key_PageDown, 34},   {Qt::Key_End, 35},
      {Qt::Key_Home, 36},       {Qt::Key_Left, 37},      {Qt::Key_Up, 38},         {Qt::Key_Right, 39},
      {Qt::Key_Down, 40},       {Qt::Key_Select, 41},    {Qt::Key_Print, 44},      {Qt::Key_Insert, 45},
      {Qt::Key_Delete, 46},     {Qt::Key_Help, 47},      {Qt::Key_Meta, 91},       {Qt::Key_Menu, 93},
      {Qt::Key_NumLock, 144},   {Qt::Key_ScrollLock, 145},
      // Symbols, by the key they are on.
      {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186},    {Qt::Key_Equal, 187},     {Qt::Key_Plus, 187},
      {Qt::Key_Comma, 188},     {Qt::Key_Less, 188},     {Qt::Key_Minus, 189},     {Qt::Key_Underscore, 189},
      {Qt::Key_Period, 190},    {Qt::Key_Greater, 190},  {Qt::Key_Slash, 191},     {Qt::Key_Question, 191},
      {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219}, {Qt::Key_BraceLeft, 219},
      {Qt::Key_Backslash, 220}, {Qt::Key_Bar, 220},      {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221},
      {Qt::Key_Apostrophe, 222}, {Qt::Key_QuoteDbl, 222},
      // Shifted digits.
      {Qt::Key_ParenRight, 48}, {Qt::Key_Exclam, 49},    {Qt::Key_At, 50},         {Qt::Key_NumberSign, 51},
      {Qt::Key_Dollar, 52},     {Qt::Key_Percent, 53},   {Qt::Key_AsciiCircum, 54}, {Qt::Key_Ampersand, 55},
      {Qt::Key_Asterisk, 56},   {Qt::Key_ParenLeft, 57},
  };
  // A key outside the table gives 229 if it brings text and 0 if it does not.
  const auto it = codes.find(key);
  if (it != codes.end()) return it->second;
  // Text that an input method delivers.
  return event.text().isEmpty() ? 0 : 229;
}

// Ctrl+Alt gives 1 + 4 = 5. Other modifiers, such as Meta or the keypad flag, add nothing.
int ShiftState(Qt::KeyboardModifiers modifiers) {
  return (modifiers.testFlag(Qt::ControlModifier) ? 1 : 0) + (modifiers.testFlag(Qt::ShiftModifier) ? 2 : 0) +
         (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
}

}  // namespace quorvel::ui
