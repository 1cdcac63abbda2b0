/*
 * Works modal dialogs from a timer, because the code under test is blocked inside the dialog's own
 * event loop, where Qt timers still fire. Each tick offers the active modal window to the current
 * step; the helpers fill in a dialog and queue the closing action, so that the step returns first.
 */
#include "modal_dialog_script.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QSpinBox>

namespace quorvel::testing {

void ModalDialogScript::Start() {
  timer_.setInterval(10);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    // Steps have to be added before the last one is done: a tick that finds none left stops the
    // timer.
    if (next_ >= steps_.size()) return timer_.stop();
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal->isVisible()) {
      // A step that returns false met another kind of window and is tried again at the next tick.
      if (steps_[next_](modal)) ++next_;
    }
  });
  timer_.start();
}

void TypeFileName(QFileDialog* dialog, const QString& path) {
  auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(nameBox, nullptr);
  nameBox->setText(path);
  QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
}

void PrintToFileInDialog(QPrintDialog* dialog, const QString& path, int copies, bool collate) {
  // Without a printer of the system's, Qt's dialog offers only its own output to a file.
  auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
  auto* fileName = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
  auto* copiesBox = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
  auto* collateBox = dialog->findChild<QCheckBox*>(QStringLiteral("collate"));
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  ASSERT_TRUE(printers && fileName && copiesBox && collateBox && buttons);
  // Output to a file is picked by position, as the last entry.
  printers->setCurrentIndex(printers->count() - 1);
  fileName->setText(path);
  copiesBox->setValue(copies);
  collateBox->setChecked(collate);
  QPushButton* print = buttons->button(QDialogButtonBox::Ok);
  ASSERT_NE(print, nullptr);
  QMetaObject::invokeMethod(print, "click", Qt::QueuedConnection);
}

}  // namespace quorvel::testing
