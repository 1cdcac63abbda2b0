#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

namespace quorvel::printing {

// Disables every top-level window of the program but one, and enables again, when released,
// exactly those it disabled: a window that was disabled before stays so.
class ProgramWindowsLock {
 public:
  explicit ProgramWindowsLock(const QWidget* except);
  ~ProgramWindowsLock();
  ProgramWindowsLock(const ProgramWindowsLock&) = delete;
  ProgramWindowsLock& operator=(const ProgramWindowsLock&) = delete;

 private:
  std::vector<QPointer<QWidget>> disabled_;
};

}  // namespace quorvel::printing
