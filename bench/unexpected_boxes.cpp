#include "unexpected_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <utility>

namespace quorvel::bench {

namespace {
std::optional<std::string>& LastBox() {
  static std::optional<std::string> text;
  return text;
}

// Rare enough to cost nothing in the measured event processing, soon enough not to stall
// a run.
constexpr int kWatchIntervalMs = 50;
}  // namespace

void WatchForUnexpectedBoxes() {
  static QTimer* watch = [] {
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(kWatchIntervalMs);
    QObject::connect(timer, &QTimer::timeout, [] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      LastBox() = (box->windowTitle() + QStringLiteral(": ") + box->text()).toStdString();
      box->done(QMessageBox::Ok);
    });
    timer->start();
    return timer;
  }();
  (void)watch;
}

std::optional<std::string> TakeUnexpectedBox() { return std::exchange(LastBox(), std::nullopt); }

}  // namespace quorvel::bench
