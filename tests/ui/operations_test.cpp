// Control properties, finding by tag, the status bar and closing the window.

#include <gtest/gtest.h>

#include <QTest>

#include "message_box_recorder.h"
#include "ui/operations.h"
#include "ui/status_bar_control.h"
#include "ui/system_look.h"
#include "ui_test_support.h"

namespace quorvel {
namespace {

using testing::MainWindowFixture;

// Writes one coordinate at a time through the setter, reads it back through the getter, and checks
// that the other three did not move.
TEST(Geometry, WrittenValuesAreClampedToTheirRanges) {
  MainWindowFixture main;
  ui::Unit& box = main.Form().编辑框3;
  // Pointers to the setter and getter let one loop body serve all four coordinates.
  struct Case {
    void (ui::Unit::*set)(int);
    int (ui::Unit::*get)() const;
    int written;
    int read;
  };
  // The limit is 32627 either way for a position, and a size does not go below 0. A top of 32628
  // is one too many and reads back as 32627, while a top of -12 is within range and is kept.
  const std::vector<Case> cases = {
      {&ui::Unit::SetHeight, &ui::Unit::Height, -5, 0},          {&ui::Unit::SetWidth, &ui::Unit::Width, 40000, 32627},
      {&ui::Unit::SetWidth, &ui::Unit::Width, 77, 77},           {&ui::Unit::SetLeft, &ui::Unit::Left, -40000, -32627},
      {&ui::Unit::SetTop, &ui::Unit::Top, 32628, 32627},         {&ui::Unit::SetTop, &ui::Unit::Top, -12, -12},
  };
  for (const Case& c : cases) {
    // Read anew for each case, because all cases write to the same box and the earlier ones have
    // already changed it.
    const int left = box.Left();
    const int top = box.Top();
    const int width = box.Width();
    const int height = box.Height();
    (box.*c.set)(c.written);
    EXPECT_EQ((box.*c.get)(), c.read) << "wrote " << c.written;
    // The other coordinates stay.
    if (c.set != &ui::Unit::SetLeft) {
      EXPECT_EQ(box.Left(), left);
    }
    if (c.set != &ui::Unit::SetTop) {
      EXPECT_EQ(box.Top(), top);
    }
    if (c.set != &ui::Unit::SetWidth) {
      EXPECT_EQ(box.Width(), width);
    }
    if (c.set != &ui::Unit::SetHeight) {
      EXPECT_EQ(box.Height(), height);
    }
  }
}

// Width and Height include the frame and title bar, while the client functions leave them out. The
// test takes the frame's size from Qt and expects exactly that difference.
TEST(Geometry, TheWindowMeasuresItsFrameTheClientDoesNot) {
  MainWindowFixture main;
  ui::Window& window = main.Window();
  const QWidget* widget = window.Widget();
  const int frameWidth = widget->frameGeometry().width() - widget->width();
  const int frameHeight = widget->frameGeometry().height() - widget->height();
  EXPECT_EQ(window.Width(), 600);
  EXPECT_EQ(window.Height(), 480);
  EXPECT_GT(frameWidth, 0);  // the offscreen platform draws a frame too
  EXPECT_EQ(ui::GetClientWidth(window), 600 - frameWidth);
  EXPECT_EQ(ui::GetClientHeight(window), 480 - frameHeight);
  const QRect screen = widget->screen()->geometry();
  // The outer size is what gets centred: on a screen 1000 wide, for example, the left edge would
  // be (1000 - 600) / 2 = 200.
  EXPECT_EQ(window.Left(), (screen.width() - 600) / 2);
  EXPECT_EQ(window.Top(), (screen.height() - 480) / 2);

  window.SetWidth(800);
  QTRY_COMPARE(window.Width(), 800);
  // The frame stays as wide as before, so the client area takes up the whole change.
  EXPECT_EQ(ui::GetClientWidth(window), 800 - frameWidth);
}

// The layout that the resized event runs gives every height 0 while the window is
// minimised, and the real sizes again when it is restored.
TEST(Geometry, AMinimisedWindowHasAnEmptyClientArea) {
  MainWindowFixture main;
  ui::Window& window = main.Window();
  const QSize restored(ui::GetClientWidth(window), ui::GetClientHeight(window));
  std::vector<QSize> seen;
  // The sizes are read inside the handler, since the layout runs there and must already find the
  // new values when the event fires.
  window.onResized = [&] { seen.emplace_back(ui::GetClientWidth(window), ui::GetClientHeight(window)); };
  window.Widget()->showMinimized();
  QTRY_COMPARE(seen.size(), 1u);
  EXPECT_EQ(seen.back(), QSize(0, 0));
  EXPECT_EQ(QSize(ui::GetClientWidth(window), ui::GetClientHeight(window)), QSize(0, 0));
  window.Widget()->showNormal();
  QTRY_COMPARE(seen.size(), 2u);
  EXPECT_EQ(seen.back(), restored);
  EXPECT_EQ(window.Width(), 600);  // the outer width is no client size
}

// The first check compares addresses, so it proves that tag 0 yields the window itself and not a
// control.
TEST(FindUnitByTag, FindsTheWindowFirstThenControlsInOrder) {
  MainWindowFixture main;
  ui::Window& window = main.Window();
  EXPECT_EQ(&ui::FindUnitByTag(window, 0), &window);
  EXPECT_EQ(ui::FindUnitByTag(window, 16).Name(), "树型框2");
  for (int tag = 3; tag <= 14; ++tag) EXPECT_EQ(ui::FindUnitByTag(window, tag).Name(), "编辑框" + std::to_string(tag));
  // Tags and the numbers in names need not agree: 编辑框1 carries tag 22, though for 编辑框3 to 编辑框14
  // they happen to match.
  EXPECT_EQ(ui::FindUnitByTag(window, 22).Name(), "编辑框1");
}

// A tag that no control carries must not return to the caller at all, since the function returns a
// reference and has nothing to refer to.
TEST(FindUnitByTagDeathTest, AMissingTagIsTheRuntimeErrorStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        MainWindowFixture main;
        testing::MessageBoxRecorder recorder([](const testing::SeenMessageBox& box) {
          if (box.title == "错误" && box.text == "运行时出错!\r\n\r\n错误信息：未找到指定标记的组件\r\n") {
            fprintf(stderr, "runtime-error box\n");
          }
        });
        ui::FindUnitByTag(main.Window(), 99);
      },
      ::testing::ExitedWithCode(255), "runtime-error box");
}

// Tag 0 would match the window, so this also shows that the check for a destroyed window comes
// before any search.
TEST(FindUnitByTagDeathTest, OnADestroyedWindowIsTheRuntimeErrorStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto* main = new MainWindowFixture;
        main->Window().Destroy();
        testing::MessageBoxRecorder recorder([](const testing::SeenMessageBox& seen) {
          if (seen.text == "运行时出错!\r\n\r\n错误信息：未载入欲访问窗口组件所在的窗口\r\n") fprintf(stderr, "stop box\n");
        });
        ui::FindUnitByTag(main->Window(), 0);
      },
      ::testing::ExitedWithCode(255), "stop box");
}

// Resized handlers lay out the other controls and may rely on the status bar's place, so the bar
// must have moved before they run.
TEST(StatusBar, DockedAlongTheBottomBeforeTheResizedHandlerRuns) {
  MainWindowFixture main;
  ui::Window& window = main.Window();
  ui::StatusBar& bar = main.Form().状态条1;
  // Docked means as wide as the client area, flush with its bottom edge and at least 20 high.
  const auto docked = [&] {
    return bar.Left() == 0 && bar.Width() == ui::GetClientWidth(window) &&
           bar.Top() + bar.Height() == ui::GetClientHeight(window) && bar.Height() >= 20;
  };
  EXPECT_TRUE(docked());
  std::vector<bool> seen;
  // Evaluated during the event; a check made afterwards could not tell whether the bar had moved
  // before or after the handler.
  window.onResized = [&] { seen.push_back(docked()); };
  // One size larger and one smaller, each waited for, so that every resize leaves its own entry in
  // the list.
  for (const QSize size : {QSize(700, 520), QSize(450, 300)}) {
    window.Widget()->resize(size);
    QTRY_COMPARE(window.Widget()->size(), size);
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

TEST(StatusBar, HidesWhatLiesBeneathIt) {
  MainWindowFixture main;
  ui::Window& window = main.Window();
  ui::StatusBar& bar = main.Form().状态条1;
  ui::EditBox& pane = main.Form().编辑框2;
  // The pane reaches the bottom of the client area, under the bar, as in simple search.
  pane.SetHeight(ui::GetClientHeight(window) - pane.Top());
  const QImage shot = window.Widget()->grab().toImage();
  // Halfway across the pane and halfway down the bar, a point that both of them cover.
  const QPoint underTheBar(pane.Left() + pane.Width() / 2, bar.Top() + bar.Height() / 2);
  // The pane is white, so any white here would mean that it was painted over the bar.
  EXPECT_EQ(shot.pixelColor(underTheBar), ui::kButtonFace);
  EXPECT_EQ(shot.pixelColor(underTheBar.x(), bar.Top() - 5), QColor(Qt::white));  // the pane above the bar
}

// Follows the only part through every kind of width: its initial one, the default, a negative one
// and one wider than the bar.
TEST(StatusBar, PartWidths) {
  MainWindowFixture main;
  auto& bar = static_cast<ui::StatusBarControl&>(main.Form().状态条1);
  ASSERT_EQ(bar.PartCount(), 1);
  EXPECT_EQ(bar.PartWidth(0), 558);
  // Parts count from 0, so with one part index 1 is already past the end; such a call changes
  // nothing.
  ui::SetStatusPartWidth(bar, 1, 300);  // no such part
  ui::SetStatusPartWidth(bar, -1, 300);
  EXPECT_EQ(bar.PartCount(), 1);
  EXPECT_EQ(bar.PartWidth(0), 558);
  // Without a width argument the part becomes 50 wide.
  ui::SetStatusPartWidth(bar, 0);
  EXPECT_EQ(bar.PartWidth(0), 50);
  // Negative widths are stored as -1, so -7 reads back as -1.
  ui::SetStatusPartWidth(bar, 0, -7);
  EXPECT_EQ(bar.PartWidth(0), -1);
  // -1 reaches the bar's right end.
  EXPECT_EQ(bar.Bar()->PartRights(), std::vector<int>{bar.Width()});
  // The window is 600 wide with its frame, so the bar inside it is narrower; the part's right edge
  // is still reported as 600 and not cut to the bar.
  ui::SetStatusPartWidth(bar, 0, 600);
  EXPECT_EQ(bar.Bar()->PartRights(), std::vector<int>{600});
}

// CloseWindowUnit only asks for the close: the window still exists right after the call, marked as
// closing, and goes once the message loop handles the request.
TEST(CloseWindowUnit, DestroysTheWindowWhenTheRequestArrives) {
  MainWindowFixture main;
  ui::Window& window = main.Window();
  ui::Timer& timer = main.Form().时钟1;
  int ticks = 0;
  timer.onTick = [&] { ++ticks; };
  testing::StartTimer(timer);
  // Waits for a genuine tick, so that the silence after the close cannot come from a timer that
  // never ran.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 20000));
  ui::CloseWindowUnit(window);
  EXPECT_TRUE(window.Exists());
  EXPECT_TRUE(window.IsClosing());
  testing::RunMessageLoopWatched(window);
  EXPECT_FALSE(window.Exists());
  // The timer went with the window: its clock is gone and a tick reaches nothing.
  EXPECT_EQ(testing::RunningPeriod(timer), 0);
  // The count is kept before a tick is forced on the dead timer, which must leave it unchanged.
  const int ticksAtClose = ticks;
  testing::TickTimer(timer);
  EXPECT_EQ(ticks, ticksAtClose);
}

// Unlike CloseWindowUnit, the title bar's close takes effect during the call, so no message loop
// is needed before the check.
TEST(CloseWindowUnit, TheTitleBarCloseDestroysItEscDoesNot) {
  MainWindowFixture main;
  QTest::keyClick(main.Form().按钮1.Widget(), Qt::Key_Escape);
  EXPECT_TRUE(main.Window().Exists());
  main.Window().Widget()->close();
  EXPECT_FALSE(main.Window().Exists());
  ui::RunMessageLoop();  // nothing left to run for
}

// The box is reached through a reference taken before the window was destroyed. Writing its text
// must end in the error box and exit code 255, just as a search by tag does.
TEST(DestroyedWindowDeathTest, OperationsOnItAreTheRuntimeErrorStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto* main = new MainWindowFixture;
        ui::EditBox& box = main->Form().编辑框1;
        main->Window().Destroy();
        testing::MessageBoxRecorder recorder([](const testing::SeenMessageBox& seen) {
          if (seen.text == "运行时出错!\r\n\r\n错误信息：未载入欲访问窗口组件所在的窗口\r\n") fprintf(stderr, "stop box\n");
        });
        box.SetText("x");
      },
      ::testing::ExitedWithCode(255), "stop box");
}

}  // namespace
}  // namespace quorvel
