/*
 * Sets up the program's real main window once per process and hands out that same form on each
 * call. The application object comes first because widgets need it, and the folder is set before
 * loading because the window's created event already writes flag.edb and reads the medicines.
 */
#include "bench_main_form.h"

#include <QApplication>
#include <memory>

#include "bench_application.h"
#include "main_window_handlers.h"
#include "program_settings.h"
#include "runtime/program_directory.h"
#include "synthetic_program_folder.h"
#include "ui/form_loader.h"
#include "ui/system_look.h"
#include "unexpected_boxes.h"

namespace quorvel::bench {

namespace {
void UseProgramFolder(int medicines) {
  const std::filesystem::path& folder = SyntheticProgramFolder(medicines);
  SetProgramDirectoryForTesting(folder.string());
  std::filesystem::current_path(folder);
}

MainForm& LoadMainForm() {
  // Never destroyed: the window lives until the process ends.
  static std::unique_ptr<MainForm> form;
  SetProgramSettingsForTesting(ReadProgramSettings(QUORVEL_SETTINGS_SOURCE));
  ui::ApplyProgramLook();
  ui::LoadStartWindow(ReadMainWindowDescription(), [](ui::Window& window) { return PrepareMainForm(form, window); });
  QApplication::processEvents();
  return *form;
}
}  // namespace

MainForm& BenchMainForm(int medicines) {
  EnsureBenchApplication();
  WatchForUnexpectedBoxes();
  UseProgramFolder(medicines);
  // Loaded on the first call only: a later call with another count changes the folder, but the
  // tree keeps its old items until it is refilled.
  static MainForm& form = LoadMainForm();
  return form;
}

}  // namespace quorvel::bench
