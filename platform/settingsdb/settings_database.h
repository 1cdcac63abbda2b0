#pragma once

#include <cstdint>
#include <optional>

#include "settingsdb/settings_error.h"
#include "settingsdb/settings_value.h"
#include "text/gbk.h"

// The single-file settings database. A process may have several open at once; every
// operation works on the current database, the one opened last. Each operation sets the
// calling thread's last error code (settings_error.h). The file is read whole when it is
// opened and written whole by every overwrite; nothing is locked between the calls, so other
// processes may read and write it meanwhile, and each read sees the old or the new contents
// (file_rewrite.h says how the file is written, and FORMAT.md what that gives).
namespace quorvel::settingsdb {

// How others may use a file while it is open: without restriction, the only way offered.
enum class SettingsShareMode { kNone };

// Opens `fileName` (GBK, '\' or '/' as separators, relative to the current directory) under
// `alias`, for reading only or for reading and writing, and makes it the current database.
// False on failure, the current database staying as it was: kFileNotFound, kFileNotAccessible
// (the file cannot be opened as asked, or, when opened for writing, its permission bits grant
// no write at all), kNotADatabaseFile, kWrongPassword, kDatabaseAlreadyOpen.
bool OpenSettingsDatabase(const GbkString& fileName, const GbkString& alias, bool readOnly,
                          SettingsShareMode shareMode, const GbkString& password);

// Makes the first record the current record; it need not exist. kNoCurrentDatabase without one.
void GoToFirstSettingsRecord();

// The value of field `fieldNumber` (from 1) of the current record, typed with the field's
// type; the field type's zero value and kNoCurrentRecord when there is no current record.
// Without a current database, or for a field the database lacks, it ends the process with
// the runtime-error stop.
SettingsValue ReadSettingsField(int fieldNumber);

// Replaces field 1 of the current record with `value` converted to the field's numeric
// type, keeps every other field and record, and writes the file. False with kNoCurrentDatabase,
// kDatabaseReadOnly, kNoCurrentRecord, kTypeMismatch (field 1 not numeric), kValueOutOfRange
// (the value does not fit the field's type), kFileNotAccessible or kFileWriteFailed.
bool OverwriteSettingsRecord(std::int32_t value);

// Closes the current database, or with `alias` the one last opened under it; afterwards none
// is current when the current one was closed. With nothing to close it does nothing.
void CloseSettingsDatabase(const std::optional<GbkString>& alias = std::nullopt);

}  // namespace quorvel::settingsdb
