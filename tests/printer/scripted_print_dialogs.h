#pragma once

#include <QPageLayout>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "printer/print_dialogs.h"

namespace quorvel::testing {

// What the user does in the print dialog; unset fields keep what the dialog proposed.
struct PrintDialogAnswer {
  bool confirm = true;
  bool printToFile = true;
  std::optional<QString> printerName;
  std::optional<int> copies;
  std::optional<bool> collate;
  std::optional<QPageLayout::Orientation> orientation;
};

// What a print dialog proposed when it opened.
struct ProposedPrintSettings {
  QString printerName;
  int copies = 0;
  bool collate = false;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// Answers the printing road's dialogs as told, without showing any, and notes what they
// were asked.
class ScriptedPrintDialogs : public printing::PrintDialogs {
 public:
  bool RunPrintDialog(QPrinter& printer, bool& printToFile) override;
  std::optional<QString> RunOutputFileDialog() override;

  PrintDialogAnswer printAnswer;
  std::optional<QString> outputFile;  // nothing: the save-file dialog is cancelled
  std::function<void()> whilePrintDialogOpen;

  std::vector<ProposedPrintSettings> printDialogsShown;
  int outputFileDialogsShown = 0;
};

}  // namespace quorvel::testing
