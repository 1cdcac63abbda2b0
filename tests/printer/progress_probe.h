#pragma once

// What a test sees of the printing road from outside: the progress window and its values,
// and numbered lines that tell every printed line apart.

#include <QPushButton>
#include <QWidget>
#include <string>
#include <vector>

#include "text/gbk.h"

namespace quorvel::testing {

// The progress window while it is shown; nullptr otherwise.
QWidget* VisibleProgressWindow();
// The progress window's captions and values, in their order on the window.
std::vector<std::string> LabelTexts(const QWidget* window);
// The page number that the progress window shows, or what is missing.
std::string ShownPageNumber();
// The progress window's "中止打印" button; nullptr without a progress window.
QPushButton* CancelButton();

// "第1行" … "第count行", one to a line, CR LF between them.
GbkString NumberedLines(int count);
std::string NumberedLine(int i);

}  // namespace quorvel::testing
