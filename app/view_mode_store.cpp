#include "view_mode_store.h"

#include <limits>
#include <type_traits>

#include "program_settings.h"
#include "runtime/message_box.h"
#include "runtime/runtime_error.h"
#include "settingsdb/settings_database.h"
#include "text/text_operations.h"

namespace quorvel {

namespace {
namespace db = settingsdb;

// Bare names, so the file is looked up in the current directory.
constexpr const char* kFileName = "flag.edb";
constexpr const char* kAlias = "flag";

bool OpenFlagDatabase() {
  return db::OpenSettingsDatabase(kFileName, kAlias, false, db::SettingsShareMode::kNone,
                                  CurrentProgramSettings().settingsDatabasePassword);
}

// The box after a failed step: "错误码", the last code, ",", its text.
void ShowSettingsError() {
  ShowMessageBox(Gbk("错误码") + ValueToText(db::GetSettingsErrorCode()) + "," + db::GetSettingsErrorText(),
                 kMessageBoxQuestion, GbkString("Quorvel"));
}

// A floating-point value truncated toward zero to 64 bits. A value outside that range (or
// NaN) gives the lowest 64-bit integer, as the processor's own conversion does.
std::int64_t TruncatedToInt64(double value) {
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (!(value >= -kLimit && value < kLimit)) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}
}  // namespace

void WriteViewMode(std::int32_t mode) {
  if (!OpenFlagDatabase()) ShowSettingsError();
  db::GoToFirstSettingsRecord();
  if (!db::OverwriteSettingsRecord(mode)) ShowSettingsError();
  db::CloseSettingsDatabase();
}

std::int32_t ReadViewMode() {
  OpenFlagDatabase();
  db::GoToFirstSettingsRecord();
  const db::SettingsValue value = db::ReadSettingsField(1);
  const std::int32_t mode = std::visit(
      [](const auto& v) -> std::int32_t {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int16_t> ||
                      std::is_same_v<T, std::int32_t>) {
          return v;
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
          return static_cast<std::int32_t>(static_cast<std::uint32_t>(TruncatedToInt64(v)));
        } else {
          ReportRuntimeError(2, Gbk("未得到所需要的数值型数据"));
        }
      },
      value);
  db::CloseSettingsDatabase();
  return mode;
}

}  // namespace quorvel
