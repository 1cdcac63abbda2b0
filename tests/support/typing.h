#pragma once

#include <string>

class QWidget;

namespace quorvel::testing {

// Sends text to a widget as typed characters, one key event each, CJK included (QTest's
// own keyClicks handles Latin-1 only).
void TypeText(QWidget* widget, const std::string& utf8);

}  // namespace quorvel::testing
