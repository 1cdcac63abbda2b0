/*
 * Looks at the progress window through Qt's widget tree, without access to the printing code's own
 * objects. The window is searched again on each call by visibility and exact title, so no pointer
 * outlives it, and the page number and button are found from there.
 */
#include "progress_probe.h"

#include <QApplication>
#include <QLabel>

namespace quorvel::testing {

QWidget* VisibleProgressWindow() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->windowTitle() == QString::fromUtf8("正在进行打印，请稍候 ......")) return window;
  }
  return nullptr;
}

std::vector<std::string> LabelTexts(const QWidget* window) {
  std::vector<std::string> texts;
  // The order is that of the object tree; ShownPageNumber relies on each value following its
  // caption.
  for (const QLabel* label : window->findChildren<QLabel*>()) texts.push_back(label->text().toStdString());
  return texts;
}

std::string ShownPageNumber() {
  const QWidget* window = VisibleProgressWindow();
  if (window == nullptr) return "no progress window";
  const std::vector<std::string> texts = LabelTexts(window);
  // The last label is never tested as a caption, because no value could follow it.
  for (size_t i = 0; i + 1 < texts.size(); ++i) {
    if (texts[i] == "当前页号：") return texts[i + 1];
  }
  return "no page label";
}

QPushButton* CancelButton() {
  QWidget* window = VisibleProgressWindow();
  return window != nullptr ? window->findChild<QPushButton*>() : nullptr;
}

GbkString NumberedLines(int count) {
  std::string utf8;
  for (int i = 1; i <= count; ++i) {
    // No break after the last line, which would add an empty one.
    if (i > 1) utf8 += "\r\n";
    utf8 += NumberedLine(i);
  }
  return Gbk(utf8);
}

std::string NumberedLine(int i) { return "第" + std::to_string(i) + "行"; }

}  // namespace quorvel::testing
