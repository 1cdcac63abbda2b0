#include "settingsdb/settings_database.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "runtime/program_directory.h"
#include "runtime/runtime_error.h"
#include "settingsdb/file_descriptor.h"
#include "settingsdb/file_lock.h"
#include "settingsdb/file_rewrite.h"
#include "settingsdb/settings_file_format.h"

namespace quorvel::settingsdb {

namespace {

// A settings database is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kLargestFile = 64u << 20;

struct OpenDatabase {
  std::string path;  // resolved, so that every spelling of one file is the same database
  GbkString alias;
  bool readOnly = false;
  GbkString password;  // needed to encipher what an overwrite writes; wiped on close
  SettingsTable table;
  std::size_t currentRecord = 0;

  ~OpenDatabase() { sodium_memzero(password.data(), password.size()); }
};

struct Databases {
  std::mutex mutex;
  std::vector<std::unique_ptr<OpenDatabase>> open;
  OpenDatabase* current = nullptr;
};

Databases& State() {
  static Databases databases;
  return databases;
}

bool IsOpen(const Databases& state, const std::string& path) {
  return std::any_of(state.open.begin(), state.open.end(), [&](const auto& open) { return open->path == path; });
}

bool Refuse(std::int32_t code) {
  SetSettingsErrorCode(code);
  return false;
}

std::int32_t CodeForOpenError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kFileNotFound;
    case EISDIR: return kNotADatabaseFile;
    default: return kFileNotAccessible;
  }
}

// Reads the open file to its end; kSettingsOk or the failure's code.
std::int32_t ReadWhole(int fd, Bytes& contents) {
  std::uint8_t buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return kFileReadFailed;
    }
    if (n == 0) return kSettingsOk;
    if (contents.size() + static_cast<std::size_t>(n) > kLargestFile) return kNotADatabaseFile;
    contents.insert(contents.end(), buffer, buffer + n);
  }
}

// Opens and reads the file for `database` (its path and readOnly set): kSettingsOk or the code.
// Whoever may open the file for writing may write it: in a folder that takes no new file it
// is written in place. The read holds the file's shared lock, so that a write in place by
// another process is seen whole or not at all.
std::int32_t Load(OpenDatabase& database) {
  const FileDescriptor fd(open(database.path.c_str(), (database.readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NOCTTY));
  if (!fd.IsOpen()) return CodeForOpenError(errno);
  struct stat status {};
  Bytes contents;
  if (fstat(fd.Get(), &status) != 0) return kFileReadFailed;
  if (!S_ISREG(status.st_mode)) return kNotADatabaseFile;
  if (!database.readOnly && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    // The file's read-only attribute, honoured even where the process could write anyway.
    return kFileNotAccessible;
  }
  {
    const FileLock lock(fd.Get(), FileLock::Kind::kShared);
    if (const std::int32_t code = ReadWhole(fd.Get(), contents); code != kSettingsOk) return code;
  }
  return DecodeSettingsFile(contents, database.password, database.table);
}

// `value` in the numeric type of `type`, or kValueOutOfRange.
std::optional<SettingsValue> Converted(std::int32_t value, SettingsFieldType type) {
  switch (type) {
    case SettingsFieldType::kByte:
      if (value < 0 || value > std::numeric_limits<std::uint8_t>::max()) return std::nullopt;
      return SettingsValue(static_cast<std::uint8_t>(value));
    case SettingsFieldType::kInt16:
      if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
      }
      return SettingsValue(static_cast<std::int16_t>(value));
    case SettingsFieldType::kInt32: return SettingsValue(value);
    case SettingsFieldType::kInt64: return SettingsValue(static_cast<std::int64_t>(value));
    case SettingsFieldType::kFloat: return SettingsValue(static_cast<float>(value));
    case SettingsFieldType::kDouble: return SettingsValue(static_cast<double>(value));
    default: return std::nullopt;
  }
}

}  // namespace

bool OpenSettingsDatabase(const GbkString& fileName, const GbkString& alias, bool readOnly,
                          SettingsShareMode /*shareMode: kNone is the only one*/, const GbkString& password) {
  char resolved[PATH_MAX];
  if (realpath(GbkPathToLocal(fileName).c_str(), resolved) == nullptr) {
    return Refuse(CodeForOpenError(errno));
  }
  auto database = std::make_unique<OpenDatabase>();
  database->path = resolved;
  database->alias = alias;
  database->readOnly = readOnly;
  database->password = password;

  Databases& state = State();
  {
    std::lock_guard lock(state.mutex);
    if (IsOpen(state, database->path)) return Refuse(kDatabaseAlreadyOpen);
  }
  if (const std::int32_t code = Load(*database); code != kSettingsOk) return Refuse(code);
  std::lock_guard lock(state.mutex);
  // Another thread may have opened the same file while this one was reading it.
  if (IsOpen(state, database->path)) return Refuse(kDatabaseAlreadyOpen);
  state.current = database.get();
  state.open.push_back(std::move(database));
  SetSettingsErrorCode(kSettingsOk);
  return true;
}

void GoToFirstSettingsRecord() {
  Databases& state = State();
  std::lock_guard lock(state.mutex);
  if (state.current == nullptr) {
    SetSettingsErrorCode(kNoCurrentDatabase);
    return;
  }
  state.current->currentRecord = 0;
  SetSettingsErrorCode(kSettingsOk);
}

SettingsValue ReadSettingsField(int fieldNumber) {
  Databases& state = State();
  std::optional<GbkString> stop;
  {
    std::lock_guard lock(state.mutex);
    const OpenDatabase* database = state.current;
    if (database == nullptr) {
      stop = Gbk("未指定当前数据库或者指定数据库未打开");
    } else if (fieldNumber < 1 || static_cast<std::size_t>(fieldNumber) > database->table.fields.size()) {
      stop = Gbk("指定字段不存在");
    } else {
      const auto field = static_cast<std::size_t>(fieldNumber - 1);
      if (database->currentRecord >= database->table.records.size()) {
        SetSettingsErrorCode(kNoCurrentRecord);
        return ZeroValueOf(database->table.fields[field].type);
      }
      SetSettingsErrorCode(kSettingsOk);
      return database->table.records[database->currentRecord][field];
    }
  }
  ReportRuntimeError(std::nullopt, stop);
}

bool OverwriteSettingsRecord(std::int32_t value) {
  Databases& state = State();
  std::lock_guard lock(state.mutex);
  OpenDatabase* database = state.current;
  if (database == nullptr) return Refuse(kNoCurrentDatabase);
  if (database->readOnly) return Refuse(kDatabaseReadOnly);
  if (database->currentRecord >= database->table.records.size()) return Refuse(kNoCurrentRecord);
  const SettingsFieldType type = database->table.fields[0].type;
  if (!IsNumericType(type)) return Refuse(kTypeMismatch);
  std::optional<SettingsValue> converted = Converted(value, type);
  if (!converted) return Refuse(kValueOutOfRange);

  SettingsTable changed = database->table;
  changed.records[database->currentRecord][0] = *converted;
  std::optional<Bytes> file = EncodeSettingsFile(changed, database->password);
  if (!file) return Refuse(kFileWriteFailed);
  if (const int error = RewriteFile(database->path, *file)) {
    return Refuse(SettingsCodeForWriteError(error));
  }
  database->table = std::move(changed);
  SetSettingsErrorCode(kSettingsOk);
  return true;
}

void CloseSettingsDatabase(const std::optional<GbkString>& alias) {
  Databases& state = State();
  std::lock_guard lock(state.mutex);
  OpenDatabase* closing = state.current;
  if (alias) {
    const auto named = std::find_if(state.open.rbegin(), state.open.rend(),
                                    [&](const auto& open) { return open->alias == *alias; });
    closing = named == state.open.rend() ? nullptr : named->get();
  }
  if (closing == nullptr) return;
  if (closing == state.current) state.current = nullptr;
  std::erase_if(state.open, [&](const auto& open) { return open.get() == closing; });
  SetSettingsErrorCode(kSettingsOk);
}

}  // namespace quorvel::settingsdb
