/*
 * Maps a style word to an icon and shows the GBK text through RunModalBox, which blocks until the
 * box is closed.
 */
#include "runtime/message_box.h"

#include "runtime/modal_box.h"

namespace quorvel {

namespace {
QMessageBox::Icon IconOf(int style) {
  // Bits 4 to 7 alone choose the icon, whatever the low bits hold: 52 & 0xF0 = 48 gives Warning.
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
  // An empty title is no title.
  const GbkString shownTitle = title && !title->empty() ? *title : Gbk("信息：");
  RunModalBox(IconOf(style), GbkToQString(shownTitle), GbkToQString(text));
  return 0;
}

}  // namespace quorvel
