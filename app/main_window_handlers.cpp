/*
 * Connects the window's events to the program's code. It builds the MainForm, fills in the credit
 * line from the settings and returns a table from handler names to small lambdas, which adapt one
 * uniform argument list to the parameters of the individual handlers. The lambdas hold the form by
 * reference, so the form object must stay alive for as long as the table is in use.
 */
#include "main_window_handlers.h"

#include "advanced_search.h"
#include "credit_line.h"
#include "exit_program.h"
#include "help_topics.h"
#include "lookup_by_name.h"
#include "print_result_pane.h"
#include "program_settings.h"
#include "view_modes.h"

namespace quorvel {

namespace {
// The strings must match the names in the form description. A C++ function can be renamed freely,
// but a changed string leaves its event without effect.
ui::HandlerTable HandlersOf(MainForm& form) {
  using Args = const ui::EventArgs&;
  // Reads a missing argument as 0: for an event that carries one value, arg(a, 1) gives 0. The
  // lambdas below copy this helper, as the local is gone by the time events arrive.
  auto arg = [](Args args, size_t i) { return i < args.size() ? args[i] : 0; };
  // An event whose handler is not listed here does nothing.
  return {
      {"OnMainWindowCreated", [&form](Args) { OnMainWindowCreated(form); }},
      {"OnMainWindowMoved", [&form](Args) { OnMainWindowMoved(form); }},
      {"OnMainWindowResized", [&form](Args) { OnMainWindowResized(form); }},
      {"EnterSimpleMode", [&form](Args) { EnterSimpleMode(form); }},
      {"EnterAdvancedMode", [&form](Args) { EnterAdvancedMode(form); }},
      {"EnterHelpMode", [&form](Args) { EnterHelpMode(form); }},
      {"OnSplitterMoved", [&form, arg](Args a) { OnSplitterMoved(form, arg(a, 0), arg(a, 1)); }},
      {"SearchByName", [&form](Args) { SearchByName(form); }},
      {"OnNameBoxChanged", [&form](Args) { OnNameBoxChanged(form); }},
      {"OnNameBoxKeyDown", [&form, arg](Args a) { OnNameBoxKeyDown(form, arg(a, 0), arg(a, 1)); }},
      {"OnCategoryTreeSelection", [&form, arg](Args a) { OnCategoryTreeSelection(form, arg(a, 0)); }},
      {"OnAdvancedSearchFocus", [&form](Args) { OnAdvancedSearchFocus(form); }},
      {"OnAdvancedSearchClicked", [&form](Args) { OnAdvancedSearchClicked(form); }},
      {"ShowHelpTopic", [&form, arg](Args a) { ShowHelpTopic(form, arg(a, 0)); }},
      {"PrintResultPane", [&form](Args) { PrintResultPane(form.打印机1, form.编辑框2); }},
      {"ScrollCreditLine", [&form](Args) { ScrollCreditLine(form); }},
      {"ExitProgram", [&form](Args) { ExitProgram(form); }},
  };
}
}  // namespace

ui::HandlerTable PrepareMainForm(std::unique_ptr<MainForm>& form, ui::Window& window) {
  // The form goes to the caller's pointer before the handlers are made, because they refer to the
  // heap object and are used after this call returns.
  form = std::make_unique<MainForm>(window);
  const ProgramSettings& settings = CurrentProgramSettings();
  form->超级链接框1.SetCaption(settings.creditText);
  form->超级链接框1.SetLinkTarget(settings.creditAddress);
  return HandlersOf(*form);
}

}  // namespace quorvel
