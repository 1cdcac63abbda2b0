// The program's windows and the message loop that runs while one of them exists.

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <algorithm>

#include "ui/form_loader.h"
#include "ui/window_state.h"

namespace quorvel::ui {

namespace {

// Window objects are kept for the whole process, never freed: handlers and tests may
// still hold references to a destroyed window and ask whether it exists.
std::vector<std::unique_ptr<Window>>& AllWindows() {
  static auto* windows = new std::vector<std::unique_ptr<Window>>;
  return *windows;
}

std::vector<Window*>& LiveWindows() {
  static auto* windows = new std::vector<Window*>;
  return *windows;
}

QPointer<QEventLoop>& RunningLoop() {
  static QPointer<QEventLoop> loop;
  return loop;
}

}  // namespace

Window& AdoptWindow(std::unique_ptr<Window> window) {
  AllWindows().push_back(std::move(window));
  return *AllWindows().back();
}

void RegisterLiveWindow(Window& window) { LiveWindows().push_back(&window); }

void UnregisterLiveWindow(Window& window) {
  auto& live = LiveWindows();
  live.erase(std::remove(live.begin(), live.end(), &window), live.end());
  if (live.empty() && RunningLoop()) RunningLoop()->quit();
}

void RunMessageLoop() {
  if (LiveWindows().empty()) return;
  QEventLoop loop;
  const QPointer<QEventLoop> outer = RunningLoop();
  RunningLoop() = &loop;
  loop.exec();
  RunningLoop() = outer;
  // The destroyed windows' widgets were left for the loop to delete.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace quorvel::ui
