#include "print_result_pane.h"

namespace quorvel {

void PrintResultPane(printing::PrinterUnit& printer, const ui::EditBox& resultPane) {
  // Its result is not needed: without a job the two calls below do nothing.
  printing::BeginPrintJob(printer, true, true);
  const GbkString text = resultPane.Text();
  printing::PrintText(printer, text);
  printing::EndPrintJob(printer);
}

}  // namespace quorvel
