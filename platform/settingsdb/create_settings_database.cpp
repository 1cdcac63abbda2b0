/*
 * Checks a settings table, encodes it with the password and writes the file atomically, stopping
 * at the first step that fails and returning a settings code for it.
 */
#include "settingsdb/create_settings_database.h"

#include "settingsdb/atomic_file_write.h"
#include "settingsdb/settings_error.h"
#include "settingsdb/settings_file_format.h"

namespace quorvel::settingsdb {

std::int32_t CreateSettingsDatabaseFile(const std::string& localPath, const SettingsTable& table,
                                        const GbkString& password) {
  if (!IsValidSettingsTable(table)) return kTypeMismatch;
  const std::optional<Bytes> file = EncodeSettingsFile(table, password);
  if (!file) return kFileWriteFailed;
  // The default attributes give mode 0644 and ask for no owner or group.
  const int error = WriteFileAtomically(localPath, *file, NewFileAttributes{});
  return error == 0 ? kSettingsOk : SettingsCodeForWriteError(error);
}

}  // namespace quorvel::settingsdb
