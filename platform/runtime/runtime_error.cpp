/*
 * Builds the error text, shows it through RunModalBox and then ends the process.
 */
#include "runtime/runtime_error.h"

#include <cstdlib>

#include "runtime/modal_box.h"
#include "text/text_operations.h"

namespace quorvel {

GbkString RuntimeErrorText(std::optional<int> number, const std::optional<GbkString>& message) {
  GbkString text = Gbk("运行时出错!") + "\r\n\r\n";
  if (number && *number != 0) text += Gbk("错误代码：") + ValueToText(*number) + "\r\n\r\n";
  // An empty message is no message.
  if (message && !message->empty()) text += Gbk("错误信息：") + *message + "\r\n";
  return text;
}

void ReportRuntimeError(std::optional<int> number, const std::optional<GbkString>& message) {
  RunModalBox(QMessageBox::Critical, GbkToQString(Gbk("错误")), GbkToQString(RuntimeErrorText(number, message)));
  // exit() does not unwind the stack, so the callers' local objects are not destroyed; a parent
  // process sees status 255.
  std::exit(-1);
}

}  // namespace quorvel
