#pragma once

#include <cstdint>

#include "text/gbk.h"

namespace quorvel::settingsdb {

// The database's error codes: 0 success, negative a failure.
inline constexpr std::int32_t kSettingsOk = 0;
inline constexpr std::int32_t kFileNotFound = -3;
inline constexpr std::int32_t kFileNotAccessible = -6;
inline constexpr std::int32_t kFileReadFailed = -7;
inline constexpr std::int32_t kFileWriteFailed = -8;
inline constexpr std::int32_t kNotADatabaseFile = -22;
inline constexpr std::int32_t kDatabaseReadOnly = -25;
inline constexpr std::int32_t kDatabaseAlreadyOpen = -38;
inline constexpr std::int32_t kNoCurrentRecord = -60;
inline constexpr std::int32_t kNoCurrentDatabase = -67;
inline constexpr std::int32_t kTypeMismatch = -72;
inline constexpr std::int32_t kValueOutOfRange = -73;
inline constexpr std::int32_t kWrongPassword = -78;

// The last error code of the calling thread, set by every operation of the database.
std::int32_t GetSettingsErrorCode();
void SetSettingsErrorCode(std::int32_t code);

// The message text of the calling thread's last error code.
GbkString GetSettingsErrorText();
// The message text of a code from the error table; "未知错误" for a code the table lacks.
GbkString SettingsErrorText(std::int32_t code);

// The code for a failed write of the file, from the errno that the system gave.
std::int32_t SettingsCodeForWriteError(int error);

}  // namespace quorvel::settingsdb
