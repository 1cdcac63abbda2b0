/*
 * Closes the main window, which in turn lets StartProgram's message loop end.
 */
#include "exit_program.h"

#include "main_form.h"
#include "ui/operations.h"

namespace quorvel {

void ExitProgram(MainForm& form) { ui::CloseWindowUnit(form.window); }

}  // namespace quorvel
