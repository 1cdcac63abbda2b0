// The main window's focus cycles and keyboard rules, driven through real key events.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "ui/operations.h"
#include "ui_test_support.h"

namespace quorvel {
namespace {

using testing::MainWindowFixture;
using testing::PressKey;
using Names = std::vector<std::string>;

// A view mode and its controls in Tab order. The tests start at the first entry and index the last
// but one, so a cycle needs at least two names.
struct CycleCase {
  int mode;
  Names cycle;
};

class FocusCycleTest : public ::testing::TestWithParam<CycleCase> {};

// Starts on the first control, goes once round with Tab, then steps back twice.
TEST_P(FocusCycleTest, TabWalksTheCycleAndWrapsBothWays) {
  MainWindowFixture main;
  main.ShowViewMode(GetParam().mode);
  const Names& cycle = GetParam().cycle;
  EXPECT_EQ(main.CycleNames(), cycle);

  ui::SetUnitFocus(*main.Window().Find(cycle.front()));
  // One press more than there are steps between the ends, so the last one tests the wrap: with the
  // seven controls of mode 3, press 7 gives 7 % 7 = 0, the first control again.
  for (std::size_t i = 1; i <= cycle.size(); ++i) {
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(main.FocusedName(), cycle[i % cycle.size()]) << "Tab number " << i;
  }
  // Shift+Tab arrives as Backtab with Shift held.
  PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(main.FocusedName(), cycle.back());
  PressKey(Qt::Key_Tab, Qt::ShiftModifier);
  // This second step back was sent as Tab with Shift held, not as Backtab; both forms must move
  // backwards.
  EXPECT_EQ(main.FocusedName(), cycle[cycle.size() - 2]);
}

// Enter must move the focus exactly as Tab does, and the controls it passes must not notice the
// key.
TEST_P(FocusCycleTest, EnterWalksTheCycleWithoutClickingOrKeyDown) {
  MainWindowFixture main;
  main.ShowViewMode(GetParam().mode);
  const Names& cycle = GetParam().cycle;
  int clicks = 0;
  int keyDowns = 0;
  // Covers every button and edit box of the window, also those outside the current cycle, so a
  // stray click or key down anywhere is counted.
  for (ui::Unit* unit : main.Window().Units()) {
    if (auto* button = dynamic_cast<ui::Button*>(unit)) button->onClicked = [&] { ++clicks; };
    if (auto* box = dynamic_cast<ui::EditBox*>(unit)) box->onKeyDown = [&](int, int) { ++keyDowns; };
  }
  ui::SetUnitFocus(*main.Window().Find(cycle.front()));
  for (std::size_t i = 1; i <= cycle.size(); ++i) {
    // Odd presses use the main Enter key and even ones the keypad's, because Qt reports them as
    // two different keys.
    PressKey(i % 2 ? Qt::Key_Return : Qt::Key_Enter, i % 2 ? Qt::NoModifier : Qt::KeypadModifier);
    EXPECT_EQ(main.FocusedName(), cycle[i % cycle.size()]);
  }
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(keyDowns, 0);
}

INSTANTIATE_TEST_SUITE_P(
    ViewModes, FocusCycleTest,
    ::testing::Values(
        CycleCase{1, {"分隔条1", "按钮7", "树型框1", "编辑框1", "按钮1", "按钮2", "按钮3", "按钮5", "按钮6"}},
        CycleCase{2, {"分隔条1", "树型框1", "按钮1", "按钮2", "按钮3", "按钮5", "按钮6", "编辑框3", "编辑框7", "编辑框11",
                      "编辑框4", "编辑框8", "编辑框12", "编辑框5", "编辑框9", "编辑框13", "编辑框6", "编辑框10", "编辑框14",
                      "按钮8"}},
        CycleCase{3, {"分隔条1", "按钮1", "按钮2", "按钮3", "按钮5", "按钮6", "树型框2"}}));

// Only a plain Enter walks the cycle. With Ctrl, Shift or Alt held it stays in the name box and
// reaches the key-down handler.
TEST(KeyboardRules, EnterWithModifiersReachesTheNameBoxKeyDown) {
  MainWindowFixture main;
  main.ShowViewMode(1);
  std::vector<std::pair<int, int>> keyDowns;
  main.Form().编辑框1.onKeyDown = [&](int code, int shift) { keyDowns.emplace_back(code, shift); };
  ui::SetUnitFocus(main.Form().编辑框1);

  for (const auto modifiers : {Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier}) {
    PressKey(Qt::Key_Return, modifiers);
    EXPECT_EQ(main.FocusedName(), "编辑框1");
  }
  // The plain Enter moves on to 按钮1, the next control in the cycle of mode 1, and leaves no entry:
  // the six recorded below all come from the three presses with modifiers.
  PressKey(Qt::Key_Return);
  // Pressing the modifier is a key of its own (Ctrl 17, Shift 16, Alt 18).
  EXPECT_EQ((std::vector<std::pair<int, int>>{{17, 1}, {13, 1}, {16, 2}, {13, 2}, {18, 4}, {13, 4}}), keyDowns);
  EXPECT_EQ(main.FocusedName(), "按钮1");
}

// Keys that are not part of the focus rules must be reported first and still have their usual
// effect in the box.
TEST(KeyboardRules, OtherKeysReachKeyDownAndThenTheBox) {
  MainWindowFixture main;
  main.ShowViewMode(1);
  std::vector<std::pair<int, int>> keyDowns;
  main.Form().编辑框1.onKeyDown = [&](int code, int shift) { keyDowns.emplace_back(code, shift); };
  ui::SetUnitFocus(main.Form().编辑框1);

  QWidget* box = main.Form().编辑框1.Widget();
  QTest::keyClick(box, Qt::Key_A);
  QTest::keyClick(box, Qt::Key_5, Qt::KeypadModifier);
  QTest::keyClick(box, Qt::Key_Minus, Qt::KeypadModifier);
  QTest::keyClick(box, Qt::Key_Escape);
  QTest::keyClick(box, Qt::Key_Left);
  QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
  // Six clicks give seven entries, since Ctrl+Tab reports Ctrl itself and then Tab as 9 with state
  // 1. That Tab does not move the focus.
  EXPECT_EQ((std::vector<std::pair<int, int>>{{65, 0}, {53, 0}, {189, 0}, {27, 0}, {37, 0}, {17, 1}, {9, 1}}), keyDowns);
  // The box handled the keys itself: three characters typed, the caret moved left.
  EXPECT_EQ(GbkToUtf8(main.Form().编辑框1.Text()), "a5-");
  EXPECT_EQ(main.FocusedName(), "编辑框1");
  // Esc closes nothing.
  EXPECT_TRUE(main.Window().Exists());
  EXPECT_FALSE(main.Window().IsClosing());
}

// Where Tab and Shift+Tab must lead from the result pane in one view mode.
struct ReferenceCase {
  int mode;
  std::string next;
  std::string previous;
};

class ReferenceRuleTest : public ::testing::TestWithParam<ReferenceCase> {};

// The result pane is in none of the cycles but can get the focus by a click. Tab must then lead
// back into the cycle.
TEST_P(ReferenceRuleTest, FromTheResultPaneAfterAClick) {
  // A new window for each direction, so the second press also starts from the pane.
  for (const bool forward : {true, false}) {
    MainWindowFixture main;
    main.ShowViewMode(GetParam().mode);
    auto* pane = static_cast<QPlainTextEdit*>(main.Form().编辑框2.Widget());
    // Clicked on the viewport because that is the child widget which receives the mouse events of
    // a scrolling text box.
    QTest::mouseClick(pane->viewport(), Qt::LeftButton);
    ASSERT_EQ(main.FocusedName(), "编辑框2");
    PressKey(forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    EXPECT_EQ(main.FocusedName(), forward ? GetParam().next : GetParam().previous);
  }
}

// In each mode the two names are neighbours in that mode's cycle, as if the pane stood between
// them: in mode 1 the cycle runs 按钮7, 树型框1.
INSTANTIATE_TEST_SUITE_P(ViewModes, ReferenceRuleTest,
                         ::testing::Values(ReferenceCase{1, "树型框1", "按钮7"}, ReferenceCase{2, "树型框1", "分隔条1"},
                                           ReferenceCase{3, "按钮1", "分隔条1"}));

// Left to itself, a Qt button passes the focus on when an arrow key is pressed; here it must stay
// where it is.
TEST(KeyboardRules, ArrowsOnAButtonAreNotQtsTabChain) {
  MainWindowFixture main;
  main.ShowViewMode(1);
  ui::SetUnitFocus(main.Form().按钮2);
  for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left}) {
    PressKey(key);
    EXPECT_EQ(main.FocusedName(), "按钮2");
  }
}

TEST(KeyboardRules, NothingMovesWhileTheWindowItselfHasTheFocus) {
  MainWindowFixture main;
  main.ShowViewMode(1);
  ui::SetUnitFocus(main.Form().按钮1);
  // Hiding the focused control leaves the focus with the window.
  main.Form().按钮1.SetVisible(false);
  // An empty name means that no control has the focus, the state in which Tab and Enter must find
  // nothing to move from.
  EXPECT_EQ(main.FocusedName(), "");
  PressKey(Qt::Key_Tab);
  PressKey(Qt::Key_Return);
  EXPECT_EQ(main.FocusedName(), "");
}

}  // namespace
}  // namespace quorvel
