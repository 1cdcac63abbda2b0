/*
 * Keeps one last error code per thread and turns codes into GBK messages by searching a fixed
 * table from the top.
 */
#include "settingsdb/settings_error.h"

#include <cerrno>
#include <string_view>

namespace quorvel::settingsdb {

namespace {
// Each thread starts at kSettingsOk, and a failure in one thread leaves the code of another alone.
thread_local std::int32_t lastErrorCode = kSettingsOk;

struct ErrorEntry {
  std::int32_t code;
  std::string_view text;  // UTF-8
};

constexpr ErrorEntry kErrorTable[] = {
    {kSettingsOk, "操作成功"},
    {kFileNotFound, "指定文件未找到"},
    {kFileNotAccessible, "指定文件不能被访问"},
    {kFileReadFailed, "读文件时出错"},
    {kFileWriteFailed, "写文件时出错"},
    {kNotADatabaseFile, "指定文件不是数据库文件"},
    {kDatabaseReadOnly, "数据库以只读方式打开"},
    {kDatabaseAlreadyOpen, "指定数据库已经被打开"},
    {kNoCurrentRecord, "现行记录不存在"},
    {kNoCurrentDatabase, "未设置当前数据库"},
    {kTypeMismatch, "所提供数据的类型与字段类型不匹配"},
    {kValueOutOfRange, "所提供数据超出字段类型的取值范围"},
    {kWrongPassword, "未提供数据库访问密码或提供了错误的密码"},
};
}  // namespace

std::int32_t GetSettingsErrorCode() { return lastErrorCode; }

void SetSettingsErrorCode(std::int32_t code) { lastErrorCode = code; }

GbkString GetSettingsErrorText() { return SettingsErrorText(lastErrorCode); }

GbkString SettingsErrorText(std::int32_t code) {
  for (const ErrorEntry& entry : kErrorTable) {
    if (entry.code == code) return Gbk(entry.text);
  }
  return Gbk("未知错误");
}

// Being refused the right to write is told apart from a write that went wrong, such as ENOSPC or
// EIO. Call it only with the errno of a failure: 0 would also give kFileWriteFailed.
std::int32_t SettingsCodeForWriteError(int error) {
  return error == EACCES || error == EPERM || error == EROFS ? kFileNotAccessible : kFileWriteFailed;
}

}  // namespace quorvel::settingsdb
