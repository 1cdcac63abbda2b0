#pragma once

#include "printer/printer_unit.h"
#include "ui/controls.h"

namespace quorvel {

// 按钮6 clicked: prints the result pane's text, whatever it shows, on the printer the user
// chooses. Returns with no job running.
void PrintResultPane(printing::PrinterUnit& printer, const ui::EditBox& resultPane);

}  // namespace quorvel
