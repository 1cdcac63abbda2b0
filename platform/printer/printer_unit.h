#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "printer/print_dialogs.h"
#include "text/gbk.h"

namespace quorvel::printing {

class ProgressWindow;
class ProgramWindowsLock;
struct PrintJob;

// The choices of the last confirmed print dialog, kept while the program runs. The
// orientation is not among them: every job starts in portrait.
struct RememberedPrintSettings {
  QString printerName;  // empty: the system's default printer
  int copies = 1;
  bool collate = false;
};

// The job name shown in the progress window and given to the spooler.
inline constexpr const char* kPrintJobName = "未命名打印作业";

// The printer unit (打印机): a windowless unit that prints text, one text line to a printed
// line, starting at the top-left corner of the page's printable area.
class PrinterUnit {
 public:
  // With Qt's own print and save-file dialogs.
  PrinterUnit();
  explicit PrinterUnit(std::unique_ptr<PrintDialogs> dialogs);
  // Ends a running job as EndPrintJob does.
  ~PrinterUnit();
  PrinterUnit(const PrinterUnit&) = delete;
  PrinterUnit& operator=(const PrinterUnit&) = delete;

  bool JobRunning() const;
  const RememberedPrintSettings& Remembered() const { return remembered_; }

 private:
  friend bool BeginPrintJob(PrinterUnit&, bool, bool, std::optional<QPageSize>, std::optional<QPageLayout::Orientation>,
                            std::optional<int>, std::optional<int>);
  friend void PrintText(PrinterUnit&, const GbkString&);
  friend void EndPrintJob(PrinterUnit&);

  void ShowProgress(const QString& destination, QWidget* owner);
  void CloseProgress();

  std::unique_ptr<PrintDialogs> dialogs_;
  RememberedPrintSettings remembered_;
  std::unique_ptr<PrintJob> job_;
  QPointer<ProgressWindow> progress_;
  std::unique_ptr<ProgramWindowsLock> windowsLock_;
};

// Starts a job: the print dialog (when `showDialog`, or when no printer is known), the
// save-file dialog when printing to a file, the progress window (when `showProgress`), the
// document and its first page. Paper size, orientation and paper width and height (0.1 mm)
// override the printer's before the dialog. False, with nothing printed or shown, when a job
// is already running, a dialog is cancelled, or the document cannot be started.
bool BeginPrintJob(PrinterUnit& unit, bool showDialog, bool showProgress,
                   std::optional<QPageSize> paperSize = std::nullopt,
                   std::optional<QPageLayout::Orientation> orientation = std::nullopt,
                   std::optional<int> paperWidth = std::nullopt, std::optional<int> paperHeight = std::nullopt);

// Prints the text line by line below what the job printed so far, beginning a new page when
// the next line does not fit. Handles pending events before the text and before every line,
// and stops when the job has ended meanwhile ("中止打印"). Nothing without a running job.
void PrintText(PrinterUnit& unit, const GbkString& text);

// Ends the page and the document, which then goes to the printer or into the file, and
// closes the progress window. Nothing without a job or a progress window.
void EndPrintJob(PrinterUnit& unit);

}  // namespace quorvel::printing
