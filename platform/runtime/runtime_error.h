#pragma once

#include <optional>

#include "text/gbk.h"

namespace quorvel {

// Builds the runtime-error box's text: "运行时出错!" CR LF CR LF, then "错误代码：" n CR LF CR LF
// when a number other than 0 is given, then "错误信息：" message CR LF when a message is given.
GbkString RuntimeErrorText(std::optional<int> number, const std::optional<GbkString>& message);

// The runtime-error stop: shows the box titled "错误" with the error icon and an OK button,
// and when it is closed ends the process with exit code -1. Does not return.
[[noreturn]] void ReportRuntimeError(std::optional<int> number, const std::optional<GbkString>& message);

}  // namespace quorvel
