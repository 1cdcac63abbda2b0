// The view-mode store as the window's layout uses it: one open, read and close per move or
// resize event, and one open, overwrite and close per mode switch.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "program_settings.h"
#include "settingsdb/create_settings_database.h"
#include "settingsdb/settings_error.h"
#include "view_mode_store.h"

namespace {

namespace fs = std::filesystem;
namespace db = quorvel::settingsdb;

// A folder holding a flag.edb, made the current directory for the benchmark's run.
class FlagFolder {
 public:
  FlagFolder() : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "quorvel-bench-XXXXXX").string();
    folder_ = mkdtemp(pattern.data()) ? pattern : "";
    quorvel::ProgramSettings settings;
    settings.settingsDatabasePassword = "bench-password";
    quorvel::SetProgramSettingsForTesting(settings);
    const db::SettingsTable table{{{"view_mode", db::SettingsFieldType::kInt32}}, {{std::int32_t{1}}}};
    ok_ = !folder_.empty() &&
          db::CreateSettingsDatabaseFile((folder_ / "flag.edb").string(), table, settings.settingsDatabasePassword) ==
              db::kSettingsOk;
    if (ok_) fs::current_path(folder_);
  }
  ~FlagFolder() {
    fs::current_path(previous_);
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }
  bool Ok() const { return ok_; }

 private:
  fs::path previous_;
  fs::path folder_;
  bool ok_ = false;
};

void BM_ReadViewMode(benchmark::State& state) {
  FlagFolder folder;
  if (!folder.Ok()) return state.SkipWithError("cannot make flag.edb");
  for (auto _ : state) benchmark::DoNotOptimize(quorvel::ReadViewMode());
}
BENCHMARK(BM_ReadViewMode);

void BM_WriteViewMode(benchmark::State& state) {
  FlagFolder folder;
  if (!folder.Ok()) return state.SkipWithError("cannot make flag.edb");
  std::int32_t mode = 1;
  for (auto _ : state) {
    quorvel::WriteViewMode(mode);
    mode = mode % 3 + 1;
  }
}
BENCHMARK(BM_WriteViewMode);

}  // namespace
