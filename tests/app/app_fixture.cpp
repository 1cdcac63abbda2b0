/*
 * Gives a test a running copy of the program in a folder of its own. The constructor writes the
 * databases, points the process-wide program directory, working directory and settings at them,
 * and then loads the main window, whose start-up handlers already read those files and may open
 * message boxes. The destructor takes this apart in the reverse direction.
 */
#include "app_fixture.h"

#include <QApplication>
#include <filesystem>

#include "main_window_handlers.h"
#include "program_settings.h"
#include "runtime/program_directory.h"
#include "settingsdb/create_settings_database.h"
#include "text/gbk.h"
#include "ui/form_loader.h"
#include "ui/system_look.h"

namespace quorvel::testing {

settingsdb::SettingsTable ViewModeTable(const settingsdb::SettingsValue& mode) {
  settingsdb::SettingsTable table;
  table.fields.push_back({Gbk("mode"), settingsdb::TypeOf(mode)});
  table.records.push_back({mode});
  return table;
}

namespace {
AppSetup WithHerbDatabase(bool withHerbDatabase) {
  AppSetup setup;
  setup.withHerbDatabase = withHerbDatabase;
  return setup;
}
}  // namespace

AppFixture::AppFixture(const HerbData& data, bool withHerbDatabase)
    : AppFixture(data, WithHerbDatabase(withHerbDatabase)) {}

// Files, message box hook and settings have to be in place before LoadStartWindow, because
// start-up code uses them while the window loads.
AppFixture::AppFixture(const HerbData& data, const AppSetup& setup) {
  if (setup.withHerbDatabase) RewriteHerbDatabase(data);
  if (setup.withViewModeFile) {
    settingsdb::CreateSettingsDatabaseFile((folder_ / "flag.edb").string(), setup.viewModeTable,
                                           Gbk(kSettingsPassword));
  }
  if (setup.beforeClose) {
    // The callback is copied into the lambda because the recorder keeps it after the caller's
    // setup may be gone.
    boxes_.SetBeforeClose([this, beforeClose = setup.beforeClose](const SeenMessageBox& box) {
      beforeClose(*this, box);
    });
  }
  SetProgramDirectoryForTesting(folder_.Path().string());
  std::filesystem::current_path(folder_.Path());
  ProgramSettings settings;
  settings.herbDatabasePassword = Gbk(kHerbPassword);
  settings.settingsDatabasePassword = Gbk(kSettingsPassword);
  // Credit text and address come from the shipped settings, while the passwords above must match
  // those the fixture's files were written with.
  const ProgramSettings shipped = ReadProgramSettings(QUORVEL_SETTINGS_SOURCE);
  settings.creditText = shipped.creditText;
  settings.creditAddress = shipped.creditAddress;
  SetProgramSettingsForTesting(settings);
  ui::ApplyProgramLook();

  // The lambda holds setup by reference, so it must have run before the constructor returns.
  window_ = &ui::LoadStartWindow(ReadMainWindowDescription(), [this, &setup](ui::Window& window) {
    if (setup.timersHeld) HoldTimers(window);
    return PrepareMainForm(form_, window);
  });
  if (window_->Exists()) WaitUntilActive(*window_);
}

AppFixture::~AppFixture() {
  form_.reset();
  // Form first, then window, then the events this leaves pending. The working directory moves away
  // last, before folder_ is destroyed as a member.
  if (window_ != nullptr) window_->Destroy();
  QApplication::processEvents();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
}

void AppFixture::RewriteHerbDatabase(const HerbData& data) {
  jet::WriteJet4File((folder_ / "drug.dat").string(), HerbDatabase(data, kHerbPassword));
}

void AppFixture::RemoveHerbDatabase() { std::filesystem::remove(folder_ / "drug.dat"); }

std::string AppFixture::Pane() { return GbkToUtf8(form_->编辑框2.Text()); }

std::string AppFixture::TreeOutline(const ui::TreeBox& tree) {
  std::string outline;
  for (int i = 0; i < tree.Count(); ++i) {
    if (!outline.empty()) outline += "\n";
    // An item with a parent gets one indent, whatever its depth.
    if (tree.ItemParent(i) >= 0) outline += "  ";
    outline += GbkToUtf8(tree.ItemText(i));
  }
  return outline;
}

}  // namespace quorvel::testing
