#include "start_program.h"

#include <memory>

#include "main_form.h"
#include "main_window_handlers.h"
#include "program_settings.h"
#include "runtime/program_directory.h"
#include "runtime/runtime_error.h"
#include "ui/form_loader.h"

namespace quorvel {

int StartProgram() {
  // The program folder becomes the current directory, where "flag.edb" is opened.
  InitialiseProgramDirectory();
  // Without its passwords the program could open neither database.
  LoadProgramSettings();
  const QByteArray description = ReadMainWindowDescription();
  if (description.isEmpty()) ReportRuntimeError(std::nullopt, Gbk("载入窗口模板数据段出错!"));

  std::unique_ptr<MainForm> form;
  ui::LoadStartWindow(description, [&form](ui::Window& window) { return PrepareMainForm(form, window); });
  ui::RunMessageLoop();
  return 0;
}

}  // namespace quorvel
