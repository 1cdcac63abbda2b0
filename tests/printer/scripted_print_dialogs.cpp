/*
 * Stands in for the real dialogs: each call notes what it was asked and gives the answer the test
 * set beforehand.
 */
#include "scripted_print_dialogs.h"

#include <QPrinter>

namespace quorvel::testing {

bool ScriptedPrintDialogs::RunPrintDialog(QPrinter& printer, bool& printToFile) {
  // Noted before the answers are applied, so the entry holds what the caller proposed.
  printDialogsShown.push_back(
      {printer.printerName(), printer.copyCount(), printer.collateCopies(), printer.pageLayout().orientation()});
  if (whilePrintDialogOpen) whilePrintDialogOpen();
  // The choices are made first, so a cancelled dialog leaves them in the printer too.
  if (printAnswer.printerName) printer.setPrinterName(*printAnswer.printerName);
  if (printAnswer.copies) printer.setCopyCount(*printAnswer.copies);
  if (printAnswer.collate) printer.setCollateCopies(*printAnswer.collate);
  if (printAnswer.orientation) printer.setPageOrientation(*printAnswer.orientation);
  if (!printAnswer.confirm) return false;
  // Reached only on confirmation; a cancelled dialog leaves the caller's flag as it was.
  printToFile = printAnswer.printToFile;
  return true;
}

std::optional<QString> ScriptedPrintDialogs::RunOutputFileDialog() {
  ++outputFileDialogsShown;
  return outputFile;
}

}  // namespace quorvel::testing
