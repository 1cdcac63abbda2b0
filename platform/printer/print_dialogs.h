#pragma once

#include <QString>
#include <optional>

class QPrinter;

namespace quorvel::printing {

// The two dialogs of the printing road, behind an interface so that tests can answer them.
class PrintDialogs {
 public:
  virtual ~PrintDialogs() = default;

  // The print dialog for `printer`, which comes prepared with the remembered printer,
  // copies and collation. It offers the printer and its properties, copies, collation and
  // printing to a file, never a page range or a selection. On confirmation the choices are
  // in `printer` and `printToFile` says whether output to a file was chosen. False when the
  // user cancels or no dialog can be shown.
  virtual bool RunPrintDialog(QPrinter& printer, bool& printToFile) = 0;

  // The save-file dialog that follows when printing to a file: the chosen path, or nothing
  // when the user cancels.
  virtual std::optional<QString> RunOutputFileDialog() = 0;
};

}  // namespace quorvel::printing
