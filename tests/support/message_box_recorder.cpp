/*
 * Polls the application's top-level widgets every 5 ms from the event loop, which also runs inside
 * a modal box's own exec().
 */
#include "message_box_recorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace quorvel::testing {

MessageBoxRecorder::MessageBoxRecorder(std::function<void(const SeenMessageBox&)> beforeClose)
    : beforeClose_(std::move(beforeClose)) {
  timer_.setInterval(5);
  connect(&timer_, &QTimer::timeout, this, &MessageBoxRecorder::Poll);
  timer_.start();
}

void MessageBoxRecorder::Poll() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box == nullptr || !box->isVisible() || box->property("quorvelSeen").toBool()) continue;
    // Marked before the callback runs: should that spin the event loop, a nested Poll skips this
    // box instead of recording it twice.
    box->setProperty("quorvelSeen", true);
    SeenMessageBox seen{box->windowTitle().toStdString(), box->text().toStdString(), static_cast<int>(box->icon())};
    seen_.push_back(seen);
    if (beforeClose_) beforeClose_(seen);
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      ok->click();
    } else {
      box->reject();
    }
  }
}

}  // namespace quorvel::testing
