#include "program_settings.h"

#include <QSettings>
#include <optional>

#include "runtime/program_directory.h"

namespace quorvel {

namespace {
std::optional<ProgramSettings>& Current() {
  static std::optional<ProgramSettings> settings;
  return settings;
}

GbkString Value(const QSettings& file, const char* key) {
  const QVariant value = file.value(key);
  // An unquoted value with commas comes back as a list; put it together again.
  if (value.typeId() == QMetaType::QStringList) return QStringToGbk(value.toStringList().join(','));
  return QStringToGbk(value.toString());
}
}  // namespace

ProgramSettings ReadProgramSettings(const std::string& utf8Path) {
  const QSettings file(QString::fromStdString(utf8Path), QSettings::IniFormat);
  return ProgramSettings{
      Value(file, "herb_database/password"),
      Value(file, "settings_database/password"),
      Value(file, "credit_line/text"),
      Value(file, "credit_line/address"),
  };
}

const ProgramSettings& CurrentProgramSettings() {
  if (!Current()) {
    Current() = ReadProgramSettings(GbkPathToLocal(GetProgramDirectory()) + "/" + kProgramSettingsFileName);
  }
  return *Current();
}

void SetProgramSettingsForTesting(const ProgramSettings& settings) { Current() = settings; }

}  // namespace quorvel
