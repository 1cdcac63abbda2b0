// Got-the-focus events and the focus handed back when the main window is active again.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "message_box_recorder.h"
#include "runtime/message_box.h"
#include "ui/operations.h"
#include "ui_test_support.h"

namespace quorvel {
namespace {

using testing::MainWindowFixture;
using testing::MessageBoxRecorder;
using testing::PressKey;
using testing::WaitUntilActive;

TEST(GotFocus, FiresOnceForEveryWayTheFocusArrives) {
  MainWindowFixture main;
  main.ShowViewMode(2);
  std::vector<std::string> gains;
  for (ui::Unit* unit : main.Window().Units()) unit->onGotFocus = [&gains, unit] { gains.push_back(unit->Name()); };

  ui::SetUnitFocus(main.Form().编辑框3);
  ui::SetUnitFocus(main.Form().编辑框3);  // already there: no second event
  PressKey(Qt::Key_Tab);
  PressKey(Qt::Key_Return);
  QTest::mouseClick(main.Form().按钮1.Widget(), Qt::LeftButton);
  EXPECT_EQ(gains, (std::vector<std::string>{"编辑框3", "编辑框7", "编辑框11", "按钮1"}));
}

// A got-the-focus handler that opens a message box: closing the box gives the focus back
// to the control, and that must not run the handler again.
TEST(GotFocus, AHandlerThatShowsABoxRunsOnceWhenTheFocusReturns) {
  MainWindowFixture main;
  main.ShowViewMode(2);
  MessageBoxRecorder recorder;
  int runs = 0;
  main.Form().按钮8.onGotFocus = [&] {
    ++runs;
    ShowMessageBox(Gbk("对不起，未找到您需要查的药！"), kMessageBoxExclamation, Gbk("Quorvel"));
  };
  ui::SetUnitFocus(main.Form().编辑框14);
  PressKey(Qt::Key_Return);
  WaitUntilActive(main.Window());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(recorder.Seen().size(), 1u);
  EXPECT_EQ(main.FocusedName(), "按钮8");
  EXPECT_TRUE(QApplication::activeWindow() == main.Window().Widget());

  // The next arrival by the keyboard runs it again, once.
  PressKey(Qt::Key_Return);
  EXPECT_EQ(main.FocusedName(), "分隔条1");
  PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
  WaitUntilActive(main.Window());
  EXPECT_EQ(runs, 2);
}

TEST(GotFocus, AMousePressWhoseHandlerShowsABoxClicksNothing) {
  MainWindowFixture main;
  main.ShowViewMode(2);
  MessageBoxRecorder recorder;
  int focusRuns = 0;
  int clicks = 0;
  main.Form().按钮8.onGotFocus = [&] {
    ++focusRuns;
    ShowMessageBox("x", kMessageBoxExclamation);
  };
  main.Form().按钮8.onClicked = [&] { ++clicks; };
  ui::SetUnitFocus(main.Form().编辑框3);
  auto* button = static_cast<QPushButton*>(main.Form().按钮8.Widget());
  QTest::mouseClick(button, Qt::LeftButton);
  WaitUntilActive(main.Window());
  EXPECT_EQ(focusRuns, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->isDown());

  // Without a box, a click on the unfocused button is a focus gain and a click.
  main.Form().按钮8.onGotFocus = [&] { ++focusRuns; };
  ui::SetUnitFocus(main.Form().编辑框3);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(focusRuns, 2);
  EXPECT_EQ(clicks, 1);
}

TEST(Activation, TheFocusGoesBackToTheRememberedControlWithItsEvent) {
  MainWindowFixture main;
  main.ShowViewMode(1);
  int gains = 0;
  main.Form().编辑框1.onGotFocus = [&] { ++gains; };
  ui::SetUnitFocus(main.Form().编辑框1);
  ASSERT_EQ(gains, 1);

  QWidget other;
  other.setWindowTitle("other");
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_EQ(main.Window().FocusedUnit(), nullptr);

  main.Window().Widget()->activateWindow();
  WaitUntilActive(main.Window());
  EXPECT_EQ(main.FocusedName(), "编辑框1");
  // The user left the window and came back: the control gets the focus anew.
  EXPECT_EQ(gains, 2);
}

TEST(Activation, WithNothingRememberedTheFirstMemberOfTheCycleGetsTheFocus) {
  MainWindowFixture main;
  main.ShowViewMode(3);
  ui::SetUnitFocus(main.Form().按钮3);
  main.Form().按钮3.SetVisible(false);  // the focus stays with the window itself
  ASSERT_EQ(main.FocusedName(), "");

  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  main.Window().Widget()->activateWindow();
  WaitUntilActive(main.Window());
  EXPECT_EQ(main.FocusedName(), "分隔条1");
}

// The activation passes the focus on only after Qt's own delivery is over; a handler that
// puts the focus on a control before that has the last word.
TEST(Activation, AFocusGivenWhileTheHandBackIsPendingStays) {
  MainWindowFixture main;
  main.ShowViewMode(1);
  main.Window().Widget()->setFocus();  // on the window itself: nothing to remember
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  QApplication::setActiveWindow(main.Window().Widget());
  ui::SetUnitFocus(main.Form().编辑框1);
  testing::RunPendingEvents();
  EXPECT_EQ(main.FocusedName(), "编辑框1");
}

// While a job prints, the program's windows are disabled, which takes the focus from the
// control; a window that stayed active meanwhile sees no activation when it is enabled
// again, and gives the focus back to that control then.
TEST(Activation, AWindowEnabledAgainWhileActiveGivesTheFocusBack) {
  MainWindowFixture main;
  main.ShowViewMode(1);
  int gains = 0;
  main.Form().按钮6.onGotFocus = [&] { ++gains; };
  ui::SetUnitFocus(main.Form().按钮6);
  ASSERT_EQ(gains, 1);

  main.Window().Widget()->setEnabled(false);
  EXPECT_EQ(main.FocusedName(), "");
  main.Window().Widget()->setEnabled(true);
  testing::RunPendingEvents();
  EXPECT_TRUE(QApplication::activeWindow() == main.Window().Widget());
  EXPECT_EQ(main.FocusedName(), "按钮6");
  EXPECT_EQ(gains, 2) << "outside a handler the control gets the focus anew";
}

}  // namespace
}  // namespace quorvel
