/*
 * Runs a message box in a nested event loop, with a shortcut that copies its title and text
 * between rule lines.
 */
#include "runtime/modal_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QShortcut>

namespace quorvel {

void RunModalBox(QMessageBox::Icon icon, const QString& title, const QString& text) {
  QMessageBox box(icon, title, text, QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  // Declared after the box, so it is destroyed first and its parent never deletes an object on the
  // stack.
  QShortcut copy(QKeySequence::Copy, &box);
  QObject::connect(&copy, &QShortcut::activated, &box, [&box] {
    const QString rule = QStringLiteral("---------------------------\n");
    QGuiApplication::clipboard()->setText(rule + box.windowTitle() + "\n" + rule + box.text() + "\n" + rule);
  });
  box.exec();
}

}  // namespace quorvel
