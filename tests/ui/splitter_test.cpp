// Dragging the splitter bar with the mouse.

#include <gtest/gtest.h>

#include <QTest>

#include "splitter_bar_control_access.h"
#include "ui/operations.h"
#include "ui_test_support.h"

namespace quorvel {
namespace {

using testing::DropWindow;
using testing::SmallForm;
using testing::WaitUntilActive;

// Drags a splitter bar by a given distance, ends the drag in one of four ways and checks the
// moving copy as well as the reported positions. Each row of the table at the end feeds distance,
// ending and expected new left into the one parameterised test. The bar itself is expected to stay
// at left 100 throughout, so the new place shows only in the copy and in the event. An ending
// other than the plain release must remove the copy at once, and the release that follows must
// then report nothing.
enum class Ending { ReleaseLeft, Escape, RightButton, Deactivation };

// The copy's left at the client area's right edge: client width minus the bar's width.
constexpr int kRightmost = -99999;
// Expects an empty event list. Like kRightmost it lies far outside the lefts a 400 wide window can
// report, so neither can be mistaken for a real position.
constexpr int kNoEvent = -88888;

struct DragCase {
  const char* what;
  int moveBy;
  Ending ending;
  int newLeft;  // reported with the old left 100, or kNoEvent
};

class SplitterDragTest : public ::testing::TestWithParam<DragCase> {};

// A 400 wide window with a 5 wide bar at left 100.
TEST_P(SplitterDragTest, ReportsOnceWhenReleasedAtANewPlace) {
  ui::Window& window = ui::LoadStartWindow(
      SmallForm(R"({"name": "分隔条1", "kind": "SplitterBar", "left": 100, "top": 10, "width": 5, "height": 200,
                    "tabStop": true})"),
      {});
  WaitUntilActive(window);
  // Read from the live window, because the table of cases is built without one and can only name
  // the edge as kRightmost.
  const int rightmost = ui::GetClientWidth(window) - 5;
  const auto expectedLeft = [&](int left) { return left == kRightmost ? rightmost : left; };
  auto& bar = window.Get<ui::SplitterBar>("分隔条1");
  std::vector<std::pair<int, int>> events;
  bar.onPositionChanged = [&](int oldLeft, int newLeft) { events.emplace_back(oldLeft, newLeft); };
  QWidget* widget = bar.Widget();
  EXPECT_EQ(widget->cursor().shape(), Qt::SplitHCursor);

  // The bar is grabbed 2 pixels inside its left edge and the moves are relative to that point, so
  // the copy's left is 100 + moveBy: 50 gives 150, and -1000 is clamped to 0.
  const QPoint press(2, 50);
  QTest::mousePress(widget, Qt::LeftButton, {}, press);
  // The half-way stop shows up a distance that is added twice: a move by 50 passes 25 and must end
  // at 150, not at 175.
  QTest::mouseMove(widget, press + QPoint(GetParam().moveBy / 2, 0));
  QTest::mouseMove(widget, press + QPoint(GetParam().moveBy, 0));
  // The copy follows the mouse, kept inside the client area; the bar stays.
  const QWidget* band = testing::DragBand(bar);
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->x(), std::clamp(100 + GetParam().moveBy, 0, rightmost));
  EXPECT_EQ(band->size(), widget->size());

  switch (GetParam().ending) {
    case Ending::ReleaseLeft: break;
    case Ending::Escape: QTest::keyClick(widget, Qt::Key_Escape); break;
    case Ending::RightButton: QTest::mousePress(widget, Qt::RightButton, {}, press); break;
    // The second window lives only in this block, so it is gone again before the checks below; the
    // drag must stay cancelled all the same.
    case Ending::Deactivation: {
      QWidget other;
      other.show();
      other.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
      break;
    }
  }
  EXPECT_EQ(GetParam().ending == Ending::ReleaseLeft, testing::DragBand(bar) != nullptr);
  // The left button is still down in every case, so it is released after a cancelled drag too,
  // where a late event would be caught.
  QTest::mouseRelease(widget, Qt::LeftButton, {}, press + QPoint(GetParam().moveBy, 0));
  if (GetParam().newLeft == kNoEvent) {
    EXPECT_TRUE(events.empty());
  } else {
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{100, expectedLeft(GetParam().newLeft)}}));
  }
  EXPECT_EQ(testing::DragBand(bar), nullptr);
  EXPECT_EQ(bar.Left(), 100);
  DropWindow(window);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, SplitterDragTest,
    ::testing::Values(DragCase{"right", 50, Ending::ReleaseLeft, 150},
                      DragCase{"left", -30, Ending::ReleaseLeft, 70},
                      DragCase{"beyond the right edge", 1000, Ending::ReleaseLeft, kRightmost},
                      DragCase{"beyond the left edge", -1000, Ending::ReleaseLeft, 0},
                      DragCase{"back in place", 0, Ending::ReleaseLeft, kNoEvent},
                      DragCase{"then Esc", 50, Ending::Escape, kNoEvent},
                      DragCase{"then the right button", 50, Ending::RightButton, kNoEvent},
                      DragCase{"then the window loses the activation", 50, Ending::Deactivation, kNoEvent}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "then Esc"
      // becomes "then_Esc".
      std::string name = info.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace quorvel
