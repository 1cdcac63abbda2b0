#pragma once

// The descriptions the database gives when it cannot run a statement or open a table,
// worded as the Jet engine words them on a Chinese system.

#include <string_view>

#include "text/gbk.h"

namespace quorvel::herbdb::messages {

GbkString NoCommandText();
GbkString ConnectionNotUsable();
GbkString InvalidStatement();
GbkString SelectSyntax();
GbkString FromSyntax();
GbkString ExpressionSyntax(std::string_view expression);
GbkString StringSyntax(std::string_view expression);
GbkString BracketSyntax(std::string_view name);
GbkString TrailingCharacters();
GbkString TableNotFound(std::string_view table);
GbkString MissingParameter();
GbkString TypeMismatch();
GbkString DamagedDatabase(std::string_view path);

}  // namespace quorvel::herbdb::messages
