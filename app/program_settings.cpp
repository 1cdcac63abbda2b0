/*
 * Reads the INI file beside the executable, checks it and keeps the result as the running
 * program's settings. The checked reader does the work: it opens the file, inspects the raw bytes,
 * then lets QSettings parse the same open file, and returns the values with a message when
 * something is wrong. Start-up reports that message, while the plain reader drops it and passes on
 * whatever values were read. Asking for the settings before they are loaded triggers a plain read
 * at that moment.
 */
#include "program_settings.h"

#include <fcntl.h>

#include <QFile>
#include <QSettings>
#include <QStringDecoder>
#include <cerrno>
#include <string_view>

#include "runtime/program_directory.h"
#include "runtime/runtime_error.h"

namespace quorvel {

namespace {
// Stays empty until settings are stored, which lets CurrentProgramSettings tell settings not yet
// read from settings whose texts are empty.
std::optional<ProgramSettings>& Current() {
  static std::optional<ProgramSettings> settings;
  return settings;
}

// The keys without which the program cannot open its databases, as QSettings names them.
constexpr std::string_view kPasswordKeys[] = {"herb_database/password", "settings_database/password"};

// A value written as a,b arrives as the list "a", "b" and leaves as "a,b"; a missing key gives an
// empty text.
GbkString Value(const QSettings& file, std::string_view key) {
  const QVariant value = file.value(QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())));
  // An unquoted value with commas comes back as a list; put it together again.
  if (value.typeId() == QMetaType::QStringList) return QStringToGbk(value.toStringList().join(','));
  return QStringToGbk(value.toString());
}

// "[section] key", as the file writes it.
std::string KeyAsWritten(std::string_view key) {
  // "herb_database/password" becomes "[herb_database] password".
  const auto slash = key.find('/');
  return "[" + std::string(key.substr(0, slash)) + "] " + std::string(key.substr(slash + 1));
}

bool IsUtf8Text(const QByteArray& bytes) {
  // A zero byte is valid UTF-8, so the decoder would let it pass; ASCII text saved as UTF-16 is
  // full of them.
  if (bytes.contains('\0')) return false;
  QStringDecoder decoder(QStringConverter::Utf8);
  // Decoding takes place when the result is turned into a QString, so hasError() depends on this
  // line although the text itself is not used.
  const QString decoded = decoder(bytes);
  return !decoder.hasError();
}

CheckedProgramSettings Problem(const char* before, const GbkString& shownPath, const char* after = "") {
  return {{}, Gbk(before) + shownPath + Gbk(after)};
}
}  // namespace

CheckedProgramSettings ReadCheckedProgramSettings(const std::string& localPath) {
  const GbkString shown = LocalPathToGbk(localPath);
  const int fd = open(localPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // A path that runs through something other than a folder (ENOTDIR) counts as not found; other
    // errors, such as denied permission, count as unreadable.
    return errno == ENOENT || errno == ENOTDIR ? Problem("找不到设置文件 ", shown) : Problem("不能读取设置文件 ", shown);
  }
  QFile file;
  // The QFile now owns the descriptor and closes it on whichever return is taken. It must stay
  // open until QSettings has read the file through its /proc name.
  file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return Problem("不能读取设置文件 ", shown);
  if (bytes.isEmpty()) return Problem("设置文件 ", shown, " 是空的");
  if (!IsUtf8Text(bytes)) return Problem("设置文件 ", shown, " 不是 UTF-8 编码的 INI 文本");

  // QSettings takes a file name as Unicode text, which a path of any bytes is not; the open
  // file's own name in /proc is.
  const QSettings ini(QStringLiteral("/proc/self/fd/%1").arg(fd), QSettings::IniFormat);
  if (ini.status() != QSettings::NoError) return Problem("设置文件 ", shown, " 的格式有误");
  CheckedProgramSettings read{{
                                  Value(ini, "herb_database/password"),
                                  Value(ini, "settings_database/password"),
                                  Value(ini, "credit_line/text"),
                                  Value(ini, "credit_line/address"),
                              },
                              std::nullopt};
  std::string missing;
  for (const std::string_view key : kPasswordKeys) {
    if (ini.contains(QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())))) continue;
    missing += (missing.empty() ? "" : "、") + KeyAsWritten(key);
  }
  // The values already read stay in the result beside the problem, so ReadProgramSettings still
  // delivers the keys that are present.
  if (!missing.empty()) read.problem = Gbk("设置文件 ") + shown + Gbk(" 缺少 " + missing);
  return read;
}

ProgramSettings ReadProgramSettings(const std::string& localPath) {
  return ReadCheckedProgramSettings(localPath).settings;
}

void LoadProgramSettings() {
  CheckedProgramSettings read = ReadCheckedProgramSettings(ProgramFileLocalPath(kProgramSettingsFileName));
  if (read.problem) ReportRuntimeError(std::nullopt, *read.problem);
  Current() = std::move(read.settings);
}

const ProgramSettings& CurrentProgramSettings() {
  if (!Current()) Current() = ReadProgramSettings(ProgramFileLocalPath(kProgramSettingsFileName));
  return *Current();
}

void SetProgramSettingsForTesting(const ProgramSettings& settings) { Current() = settings; }

}  // namespace quorvel
