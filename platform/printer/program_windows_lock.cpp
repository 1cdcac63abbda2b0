/*
 * Disables the program's enabled top-level windows on construction and enables them again on
 * destruction.
 */
#include "printer/program_windows_lock.h"

#include <QApplication>

namespace quorvel::printing {

ProgramWindowsLock::ProgramWindowsLock(const QWidget* except) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == except || !window->isEnabled()) continue;
    window->setEnabled(false);
    disabled_.emplace_back(window);
  }
}

ProgramWindowsLock::~ProgramWindowsLock() {
  for (const QPointer<QWidget>& window : disabled_) {
    // Null when the window was deleted while the lock was held.
    if (window) window->setEnabled(true);
  }
}

}  // namespace quorvel::printing
