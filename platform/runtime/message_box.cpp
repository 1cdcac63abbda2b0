#include "runtime/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace quorvel {

namespace {
QMessageBox::Icon IconOf(int style) {
  switch (style & 0xF0) {
    case kMessageBoxStop: return QMessageBox::Critical;
    case kMessageBoxQuestion: return QMessageBox::Question;
    case kMessageBoxExclamation: return QMessageBox::Warning;
    case 64: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}
}  // namespace

int ShowMessageBox(const GbkString& text, int style, const std::optional<GbkString>& title) {
  QMessageBox box(IconOf(style), GbkToQString(title ? *title : Gbk("信息：")), GbkToQString(text),
                  QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  return 0;
}

}  // namespace quorvel
