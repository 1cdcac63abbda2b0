/*
 * Loads, drives and destroys windows for the UI tests. The fixture builds a MainForm on the real
 * window description and drops the window in its destructor, while SmallForm composes a
 * description for a test's own form. Window destruction goes through DropWindow, except in the
 * watchdog, which must only end a running loop.
 */
#include "ui_test_support.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>


namespace quorvel::testing {

void RunMessageLoopWatched(ui::Window& window) {
  QTimer watchdog;
  // Runs from within the message loop, where destroying the window is what makes the loop end. The
  // timer is local, so it is gone once the loop has returned and cannot fire on a dropped window.
  watchdog.callOnTimeout([&] {
    ADD_FAILURE() << "the message loop did not end";
    window.Destroy();
  });
  watchdog.start(20000);
  ui::RunMessageLoop();
}

void DropWindow(ui::Window& window) {
  window.Destroy();
  // Qt carries out deferred deletes from a running event loop; a test has none at this point, so
  // they are delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

MainWindowFixture::MainWindowFixture() {
  ui::LoadStartWindow(ReadMainWindowDescription(), [this](ui::Window& window) {
    // The form is created while the window loads, so form_ is set and the timers are held before
    // the wait for activation below starts.
    form_ = std::make_unique<MainForm>(window);
    HoldTimers(window);
    return ui::HandlerTable{};
  });
  WaitUntilActive(form_->window);
}

MainWindowFixture::~MainWindowFixture() { DropWindow(form_->window); }

void MainWindowFixture::ShowViewMode(int mode) {
  for (ui::Unit* unit : form_->SimpleSearchRow()) unit->SetVisible(mode == 1);
  for (ui::Unit* unit : form_->AdvancedSearchPanel()) unit->SetVisible(mode == 2);
  // The first tree serves modes 1 and 2 and the second only mode 3, so exactly one of them is set
  // visible for any mode.
  form_->树型框1.SetVisible(mode != 3);
  form_->树型框2.SetVisible(mode == 3);
}

std::vector<std::string> MainWindowFixture::CycleNames() {
  std::vector<std::string> names;
  for (const ui::Unit* unit : form_->window.FocusCycle()) names.push_back(unit->Name());
  return names;
}

std::string MainWindowFixture::FocusedName() {
  const ui::Unit* unit = form_->window.FocusedUnit();
  return unit ? unit->Name() : "";
}

QByteArray SmallForm(const std::string& controlsJson, const std::string& windowEventsJson) {
  const std::string json = R"({"window": {"name": "窗口1", "title": "Test", "width": 400, "height": 300, "events": )" +
                           windowEventsJson + R"(}, "controls": [)" + controlsJson + "]}";
  return QByteArray::fromStdString(json);
}

void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* focused = QApplication::focusWidget();
  // A failed assertion returns from this helper only; the calling test runs on with the failure
  // recorded.
  ASSERT_NE(focused, nullptr);
  QTest::keyClick(focused, key, modifiers);
}

}  // namespace quorvel::testing
