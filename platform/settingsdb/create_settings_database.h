#pragma once

#include <cstdint>
#include <string>

#include "settingsdb/settings_value.h"
#include "text/gbk.h"

namespace quorvel::settingsdb {

// Writes a new settings database holding `table` at `localPath`, enciphered with `password`,
// replacing any file there. kSettingsOk; kTypeMismatch for a table that cannot be stored
// (IsValidSettingsTable); kFileNotAccessible or kFileWriteFailed when the file cannot be written.
std::int32_t CreateSettingsDatabaseFile(const std::string& localPath, const SettingsTable& table,
                                        const GbkString& password);

}  // namespace quorvel::settingsdb
