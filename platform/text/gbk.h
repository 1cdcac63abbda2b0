#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace quorvel {

// Texts inside the program are GBK byte strings; lengths and positions count bytes.
using GbkString = std::string;

// GB18030 is a superset of GBK that keeps every GBK byte sequence as it is and can hold
// every Unicode character, so nothing the user types is lost on the way in.
QString GbkToQString(std::string_view gbk);
GbkString QStringToGbk(const QString& text);

// Source literals are UTF-8; this turns one into the program's GBK form.
GbkString Gbk(std::string_view utf8);
// The reverse, for file names, diagnostics and tests.
std::string GbkToUtf8(std::string_view gbk);

}  // namespace quorvel
