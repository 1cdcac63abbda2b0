#pragma once

#include <functional>
#include <memory>
#include <string>

#include "held_timers.h"
#include "herb_fixture.h"
#include "main_form.h"
#include "message_box_recorder.h"
#include "settingsdb/settings_value.h"
#include "settled_window.h"
#include "temp_folder.h"
#include "typing.h"

namespace quorvel::testing {

class AppFixture;

// flag.edb with one record whose field 1 is `mode`.
settingsdb::SettingsTable ViewModeTable(const settingsdb::SettingsValue& mode);

// How a test's program folder differs from the usual one.
struct AppSetup {
  bool withHerbDatabase = true;
  bool withViewModeFile = true;
  settingsdb::SettingsTable viewModeTable = ViewModeTable(std::int32_t{1});
  // The window's timers stay stopped from loading on: a test ticks them with TickTimer or
  // runs them with StartTimer. Off, they run as in the program.
  bool timersHeld = true;
  // Runs while each message box is still open, the boxes of start-up included.
  std::function<void(AppFixture&, const SeenMessageBox&)> beforeClose;
};

// A program folder of the test's own: drug.dat made from the given data, flag.edb holding
// view mode 1 (or as the setup says), the settings pointing at both, and the real main window loaded from the
// program's form with every handler bound (created, moved and resized have fired). The
// fixture returns once the window is active and what loading left for later has run; its
// timers are held (see AppSetup), so the test starts from the loaded state, however long
// loading took.
class AppFixture {
 public:
  static constexpr const char* kHerbPassword = "测试密码ab";
  static constexpr const char* kSettingsPassword = "11223344";

  explicit AppFixture(const HerbData& data, bool withHerbDatabase = true);
  AppFixture(const HerbData& data, const AppSetup& setup);
  ~AppFixture();

  MainForm& Form() { return *form_; }
  const std::filesystem::path& Folder() const { return folder_.Path(); }
  MessageBoxRecorder& Boxes() { return boxes_; }

  // The pane's text in UTF-8.
  std::string Pane();
  // The texts of the tree's items in index order, UTF-8; children indented by two blanks.
  std::string TreeOutline(const ui::TreeBox& tree);
  // Replaces drug.dat with a database of other data.
  void RewriteHerbDatabase(const HerbData& data);
  void RemoveHerbDatabase();

 private:
  TempFolder folder_;
  MessageBoxRecorder boxes_;
  std::unique_ptr<MainForm> form_;
  ui::Window* window_ = nullptr;
};

}  // namespace quorvel::testing
