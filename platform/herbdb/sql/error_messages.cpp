/*
 * Builds the description texts, a few of them around a name, path or expression taken from the
 * statement or the connection.
 */
#include "herbdb/sql/error_messages.h"

namespace quorvel::herbdb::messages {

namespace {

// Only the fixed parts go through Gbk. The middle is copied byte for byte, so callers must pass it
// in GBK already; text in another encoding would leave a message of mixed encodings. An empty
// middle simply leaves the surrounding quotes with nothing between them.
GbkString Around(const char* before, std::string_view middle, const char* after) {
  return Gbk(before) + GbkString(middle) + Gbk(after);
}

}  // namespace

GbkString NoCommandText() { return Gbk("命令文本未对命令对象设置。"); }

GbkString ConnectionNotUsable() { return Gbk("连接无法用于执行此操作。在此上下文中它可能已被关闭或无效。"); }

GbkString InvalidStatement() {
  return Gbk("无效的 SQL语句；期待 'DELETE'、'INSERT'、'PROCEDURE'、'SELECT'、或 'UPDATE'。");
}

GbkString SelectSyntax() { return Gbk("SELECT 语句包含一个保留字或者拼写错误或遗漏的参数名，或标点符号不正确。"); }

GbkString FromSyntax() { return Gbk("FROM 子句语法错误。"); }

GbkString ExpressionSyntax(std::string_view expression) {
  return Around("查询表达式 '", expression, "' 中 语法错误 (操作符丢失)。");
}

GbkString StringSyntax(std::string_view expression) {
  return Around("查询表达式 '", expression, "' 中 字符串的语法错误。");
}

GbkString BracketSyntax(std::string_view name) { return Around("名称 '", name, "' 的括号无效。"); }

GbkString TrailingCharacters() { return Gbk("在 SQL 语句结尾之后找到字符。"); }

GbkString TableNotFound(std::string_view table) {
  return Around("Microsoft Jet 数据库引擎找不到输入表或查询 '", table,
                "'。 确定它是否存在，以及它的名称的拼写是否正确。");
}

GbkString MissingParameter() { return Gbk("至少一个参数没有被指定值。"); }

GbkString TypeMismatch() { return Gbk("标准表达式中数据类型不匹配。"); }

GbkString DamagedDatabase(std::string_view path) {
  return Around("数据库 '", path, "' 需要修复或不是一个数据库文件。");
}

}  // namespace quorvel::herbdb::messages
