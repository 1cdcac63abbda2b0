/*
 * Checks the credit line that travels across the window below the status bar. With the timers
 * held, a test moves the line one step at a time through TickTimer and can predict its exact
 * position. The two CreditLineTimer tests let the real timer run, so they wait for a movement
 * instead of counting ticks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app_fixture.h"
#include "program_settings.h"

#include <QFontMetrics>
#include "runtime/message_box.h"
#include "sample_herbs.h"
#include "text/gbk.h"

namespace quorvel::testing {
namespace {

// The references below are initialised from app, so app must stay the first member.
class CreditLine : public ::testing::Test {
 protected:
  AppFixture app{SmallHerbData()};
  MainForm& form = app.Form();
  ui::HyperLinker& line = form.超级链接框1;

  // One tick of 时钟1, through the handler the form binds to it.
  void Tick() { TickTimer(form.时钟1); }
};

// A tick moves the line one pixel left. At -300 it restarts at the window width less one, so a
// width of 800 gives 799.
TEST_F(CreditLine, EntersFromTheRightAndWrapsAtMinusThreeHundred) {
  ASSERT_EQ(line.Left(), -300);
  const int w = form.window.Width();
  Tick();
  EXPECT_EQ(line.Left(), w - 1);
  Tick();
  EXPECT_EQ(line.Left(), w - 2);
  // From -299 one tick still reaches -300; the jump comes on the tick after it.
  line.SetLeft(-299);
  Tick();
  EXPECT_EQ(line.Left(), -300);
  Tick();
  EXPECT_EQ(line.Left(), w - 1);
}

TEST_F(CreditLine, AWiderWindowStartsTheNextPassAtItsWidth) {
  form.window.SetWidth(800);
  QApplication::processEvents();
  ASSERT_EQ(form.window.Width(), 800);
  line.SetLeft(-300);
  Tick();
  EXPECT_EQ(line.Left(), 799);
}

TEST_F(CreditLine, KeepsThreePixelsBelowTheStatusBar) {
  Tick();
  EXPECT_EQ(line.Top(), form.状态条1.Top() + 3);
  form.window.Widget()->resize(600, 300);
  QApplication::processEvents();
  // The line takes its new height position on a tick, so one is needed after the resize.
  Tick();
  EXPECT_EQ(line.Top(), form.状态条1.Top() + 3);
  EXPECT_EQ(form.状态条1.Top(), 300 - form.状态条1.Height());
}

TEST_F(CreditLine, ShowsTheShippedWelcomeTextOnOneLineAndLinksItsAddress) {
  const ProgramSettings shipped = ReadProgramSettings(QUORVEL_SETTINGS_SOURCE);
  // The size counts GBK bytes, not characters.
  EXPECT_EQ(shipped.creditText.size(), 51u);
  EXPECT_NE(GbkToUtf8(shipped.creditText).find("Quorvel开发团队"), std::string::npos);
  EXPECT_EQ(line.Caption(), shipped.creditText);
  EXPECT_EQ(GbkToUtf8(line.LinkTarget()), "team@example.com");
  const QFontMetrics metrics(line.Widget()->font());
  EXPECT_LE(metrics.horizontalAdvance(GbkToQString(shipped.creditText)), line.Width());
}

TEST(CreditLineTimer, RunsEveryThirtyMillisecondsFromStartUp) {
  AppSetup running;
  running.timersHeld = false;
  AppFixture app(SmallHerbData(), running);
  EXPECT_EQ(RunningPeriod(app.Form().时钟1), 30);
  // The line rests at -300 after loading, so any other position proves that a tick ran. The long
  // limit allows for a slow machine.
  EXPECT_TRUE(QTest::qWaitFor([&] { return app.Form().超级链接框1.Left() != -300; }, 20000));
}

TEST(CreditLineTimer, GoesOnMovingWhileAMessageBoxIsOpen) {
  AppFixture app(SmallHerbData());
  ui::HyperLinker& line = app.Form().超级链接框1;
  int leftWhenOpened = 0;
  bool movedWhileOpen = false;
  app.Boxes().SetBeforeClose([&](const SeenMessageBox&) {
    leftWhenOpened = line.Left();
    // The timer starts only once the box is open, so all movement measured here happens during the
    // box; from 200 the wait ends at 197 or less.
    StartTimer(app.Form().时钟1);
    movedWhileOpen = QTest::qWaitFor([&] { return line.Left() <= leftWhenOpened - 3; }, 20000);
  });
  line.SetLeft(200);  // well away from the wrap
  ShowMessageBox(Gbk("请输入药名！"), kMessageBoxOk);
  EXPECT_EQ(leftWhenOpened, 200);
  EXPECT_TRUE(movedWhileOpen) << "the line stood at " << line.Left() << " while the box was open";
}

}  // namespace
}  // namespace quorvel::testing
