#include "printer/printer_unit.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <vector>

#include "printer/print_lines.h"
#include "printer/printer_font.h"
#include "printer/program_windows_lock.h"
#include "printer/progress_window.h"
#include "printer/qt_print_dialogs.h"

namespace quorvel::printing {

// A text line as drawn on a page, so that the page can be drawn again for another copy.
struct DrawnLine {
  QPoint at;
  QString text;
};

// A running job: the printer (device context) with its document and open page, the print
// position in printer pixels from the printable area's top-left corner, and the counters.
// Qt opens the first page with the document and the next one at every newPage(), so a
// running job always has a page open.
struct PrintJob {
  unsigned serial = 0;
  std::unique_ptr<QPrinter> printer;
  QPainter painter;  // after the printer: ends before the printer goes
  QFont font;
  int x = 0;
  int y = 0;
  int page = 1;
  int copiesPrinted = 1;
  // Copies that the unit draws itself, for output that ignores the copy count (Qt's PDF):
  // uncollated, each page again right after itself; collated, the whole document again at
  // the end. The pages of the first copy are kept for that.
  int extraCopies = 0;
  bool collate = false;
  std::vector<std::vector<DrawnLine>> pages{1};

  void Draw(const DrawnLine& line) { painter.drawText(line.at, line.text); }
  void DrawAgain(const std::vector<DrawnLine>& page) {
    printer->newPage();
    for (const DrawnLine& line : page) Draw(line);
  }
  // The copies due once the current page is complete.
  void RepeatCurrentPage() {
    if (collate) return;
    for (int copy = 0; copy < extraCopies; ++copy) DrawAgain(pages.back());
  }
  void RepeatDocument() {
    if (!collate) return;
    for (int copy = 0; copy < extraCopies; ++copy) {
      for (const auto& page : pages) DrawAgain(page);
    }
  }
};

namespace {

unsigned nextJobSerial = 1;

// "%s 上的 %s": the printer's name and its port. CUPS reports no port, so its location
// stands in, or its description when no location is set.
QString PrinterDestination(const QPrinter& printer) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(printer.printerName());
  QString port = info.location();
  if (port.isEmpty()) port = info.description();
  if (port.isEmpty()) port = printer.printerName();
  return QString::fromUtf8("%1 上的 %2").arg(printer.printerName(), port);
}

bool PrinterKnown(const QString& printerName) {
  if (printerName.isEmpty()) return !QPrinterInfo::defaultPrinter().isNull();
  return !QPrinterInfo::printerInfo(printerName).isNull();
}

// Output to a file is what Qt's PDF engine writes. Switching engines can drop settings, so
// the dialog's choices are carried over by hand.
void DirectToFile(QPrinter& printer, const QString& path) {
  if (printer.outputFormat() != QPrinter::PdfFormat) {
    const QPageLayout layout = printer.pageLayout();
    const int copies = printer.copyCount();
    const bool collate = printer.collateCopies();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(layout);
    printer.setCopyCount(copies);
    printer.setCollateCopies(collate);
  }
  printer.setOutputFileName(path);
}

}  // namespace

PrinterUnit::PrinterUnit() : PrinterUnit(std::make_unique<QtPrintDialogs>()) {}

PrinterUnit::PrinterUnit(std::unique_ptr<PrintDialogs> dialogs) : dialogs_(std::move(dialogs)) {}

PrinterUnit::~PrinterUnit() { EndPrintJob(*this); }

bool PrinterUnit::JobRunning() const { return job_ != nullptr; }

void PrinterUnit::ShowProgress(const QString& destination, QWidget* owner) {
  auto* window = new ProgressWindow(QString::fromUtf8(kPrintJobName), destination, job_->copiesPrinted, job_->page);
  window->onCancel = [this] { EndPrintJob(*this); };
  progress_ = window;
  window->ShowCentred(owner);
  windowsLock_ = std::make_unique<ProgramWindowsLock>(window);
}

void PrinterUnit::CloseProgress() {
  if (!progress_) return;
  progress_->hide();
  windowsLock_.reset();
  // Later, as the close may come from the window's own button.
  progress_->deleteLater();
  progress_ = nullptr;
}

bool BeginPrintJob(PrinterUnit& unit, bool showDialog, bool showProgress, std::optional<QPageSize> paperSize,
                   std::optional<QPageLayout::Orientation> orientation, std::optional<int> paperWidth,
                   std::optional<int> paperHeight) {
  if (unit.job_) return false;
  // The window the user printed from; the progress window stays above it.
  const QPointer<QWidget> owner = QApplication::activeWindow();

  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  const RememberedPrintSettings& remembered = unit.remembered_;
  if (!remembered.printerName.isEmpty()) printer->setPrinterName(remembered.printerName);
  if (paperSize) printer->setPageSize(*paperSize);
  if (paperWidth || paperHeight) {
    QSizeF size = printer->pageLayout().pageSize().size(QPageSize::Millimeter);
    if (paperWidth) size.setWidth(*paperWidth / 10.0);
    if (paperHeight) size.setHeight(*paperHeight / 10.0);
    printer->setPageSize(QPageSize(size, QPageSize::Millimeter));
  }
  printer->setPageOrientation(orientation.value_or(QPageLayout::Portrait));
  printer->setCopyCount(remembered.copies);
  printer->setCollateCopies(remembered.collate);

  bool printToFile = false;
  if (showDialog || !PrinterKnown(remembered.printerName)) {
    if (!unit.dialogs_->RunPrintDialog(*printer, printToFile)) return false;
    unit.remembered_ = {printer->printerName(), printer->copyCount(), printer->collateCopies()};
  }

  QString destination;
  if (printToFile) {
    const std::optional<QString> path = unit.dialogs_->RunOutputFileDialog();
    if (!path) return false;
    DirectToFile(*printer, *path);
    destination = QFileInfo(*path).fileName();
  } else {
    destination = PrinterDestination(*printer);
  }

  // The unit's own margins are 0: text starts at the edge of the printable area.
  printer->setFullPage(false);
  printer->setPageMargins(printer->pageLayout().minimumMargins(), printer->pageLayout().units());
  printer->setDocName(QString::fromUtf8(kPrintJobName));

  auto job = std::make_unique<PrintJob>();
  job->serial = nextJobSerial++;
  if (!printer->supportsMultipleCopies()) {
    job->extraCopies = std::max(printer->copyCount(), 1) - 1;
    job->collate = printer->collateCopies();
  }
  job->printer = std::move(printer);
  unit.job_ = std::move(job);

  if (showProgress) unit.ShowProgress(destination, owner);

  PrintJob& started = *unit.job_;
  if (!started.painter.begin(started.printer.get())) {
    unit.job_.reset();
    unit.CloseProgress();
    return false;
  }
  started.font = PrinterFont();
  return true;
}

void PrintText(PrinterUnit& unit, const GbkString& text) {
  QCoreApplication::processEvents();
  if (!unit.job_) return;
  PrintJob* job = unit.job_.get();
  const unsigned serial = job->serial;

  job->painter.setFont(job->font);
  job->painter.setPen(Qt::black);
  job->painter.setBackgroundMode(Qt::TransparentMode);
  const int usableHeight = job->printer->pageRect(QPrinter::DevicePixel).toRect().height();

  for (const std::string_view line : SplitPrintLines(text)) {
    const QString lineText = GbkToQString(line);
    const QFontMetrics metrics = job->painter.fontMetrics();
    const int height =
        metrics.size(Qt::TextSingleLine, lineText.isEmpty() ? QStringLiteral("W") : lineText).height();

    QCoreApplication::processEvents();
    // "中止打印" ends the job from inside the event handling.
    if (!unit.job_ || unit.job_->serial != serial) return;

    if (job->y > 0 && job->y + height > usableHeight) {
      job->RepeatCurrentPage();
      ++job->page;
      job->printer->newPage();  // a failed page break is not fatal: printing goes on
      if (job->extraCopies > 0) job->pages.emplace_back();
      job->y = 0;
      if (unit.progress_) unit.progress_->SetPageNumber(job->page);
    }
    // Drawn in one piece and never wrapped: a long line is cut off at the page edge.
    if (!lineText.isEmpty()) {
      DrawnLine drawn{QPoint(job->x, job->y + metrics.ascent()), lineText};
      job->Draw(drawn);
      if (job->extraCopies > 0) job->pages.back().push_back(std::move(drawn));
    }
    job->y += height + 2;
  }
}

void EndPrintJob(PrinterUnit& unit) {
  if (unit.job_) {
    std::unique_ptr<PrintJob> job = std::move(unit.job_);
    job->x = 0;
    job->y = 0;
    if (job->painter.isActive()) {
      job->RepeatCurrentPage();
      job->RepeatDocument();
      // Ends the open page and the document: the output goes to the printer or the file.
      job->painter.end();
    }
  }
  unit.CloseProgress();
}

}  // namespace quorvel::printing
