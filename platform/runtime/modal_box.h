#pragma once

#include <QMessageBox>
#include <QString>

namespace quorvel {

// Shows a box without an owner window, modal to the whole program, with an OK button, and
// waits until it is closed. Ctrl+C copies the box's title and text, as the desktop's own
// message boxes let the user do.
void RunModalBox(QMessageBox::Icon icon, const QString& title, const QString& text);

}  // namespace quorvel
