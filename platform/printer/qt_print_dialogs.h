#pragma once

#include "printer/print_dialogs.h"

namespace quorvel::printing {

// The real dialogs: Qt's print dialog and a save-file dialog.
class QtPrintDialogs : public PrintDialogs {
 public:
  bool RunPrintDialog(QPrinter& printer, bool& printToFile) override;
  std::optional<QString> RunOutputFileDialog() override;
};

}  // namespace quorvel::printing
