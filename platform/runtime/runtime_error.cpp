#include "runtime/runtime_error.h"

#include <QMessageBox>
#include <cstdlib>

#include "text/text_operations.h"

namespace quorvel {

GbkString RuntimeErrorText(std::optional<int> number, const std::optional<GbkString>& message) {
  GbkString text = Gbk("运行时出错!") + "\r\n\r\n";
  if (number && *number != 0) text += Gbk("错误代码：") + ValueToText(*number) + "\r\n\r\n";
  if (message) text += Gbk("错误信息：") + *message + "\r\n";
  return text;
}

void ReportRuntimeError(std::optional<int> number, const std::optional<GbkString>& message) {
  QMessageBox box(QMessageBox::Critical, GbkToQString(Gbk("错误")), GbkToQString(RuntimeErrorText(number, message)),
                  QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  std::exit(-1);
}

}  // namespace quorvel
