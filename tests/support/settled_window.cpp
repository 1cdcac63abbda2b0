#include "settled_window.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTest>

namespace quorvel::testing {

void WaitUntilActive(ui::Window& window) {
  ASSERT_TRUE(window.Exists()) << window.Name() << " is gone";
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.Widget(), 20000)) << window.Name() << " did not become active";
  RunPendingEvents();
}

void RunPendingEvents() {
  // Each round handles the events queued when it began; a chain of deferred steps ends
  // within a few rounds. The cap only guards against a chain that never ends, such as a
  // timer of the test's own that is always due on a slow machine.
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  for (int round = 0; round < 100; ++round) {
    QCoreApplication::sendPostedEvents();
    if (!dispatcher->processEvents(QEventLoop::AllEvents)) break;
  }
}

}  // namespace quorvel::testing
