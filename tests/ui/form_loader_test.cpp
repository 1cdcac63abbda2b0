// Loading a window from its form description: the first events, binding by name and the
// loader's failures.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "exit_program.h"
#include "message_box_recorder.h"
#include "ui/operations.h"
#include "ui_test_support.h"

namespace quorvel {
namespace {

using testing::DropWindow;
using testing::SmallForm;

// Handlers that log their names, for every handler name the main window's form binds.
ui::HandlerTable LoggingHandlers(std::vector<std::string>& log) {
  // The handlers hold the log by reference and may run as long as the window lives, so the log has
  // to outlive it. The name is copied as a pointer, which stays valid because it points at a
  // string literal.
  ui::HandlerTable table;
  for (const char* name : {"OnMainWindowCreated", "OnMainWindowMoved", "OnMainWindowResized", "ScrollCreditLine",
                           "OnNameBoxChanged", "OnCategoryTreeSelection", "OnAdvancedSearchFocus"}) {
    table[name] = [&log, name](const ui::EventArgs&) { log.push_back(name); };
  }
  return table;
}

// Three stages are checked: the binding callback sees the controls already made, the first three
// logged events are created, moved and resized, and timer ticks follow later.
TEST(LoadStartWindow, FiresCreatedMovedResizedFirstAndInOrder) {
  std::vector<std::string> log;
  std::size_t controlsAtBind = 0;
  // The callback runs inside the load, so the count it takes shows what exists before any handler
  // is bound.
  ui::Window& window = ui::LoadStartWindow(ReadMainWindowDescription(), [&](ui::Window& w) {
    controlsAtBind = w.Units().size();
    return LoggingHandlers(log);
  });
  EXPECT_EQ(controlsAtBind, 35u);
  // An assertion that ends the test here keeps the range of three entries below from running past
  // the end of a shorter log. Later entries are left open, because ticks may already have been
  // added.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ((std::vector<std::string>(log.begin(), log.begin() + 3)),
            (std::vector<std::string>{"OnMainWindowCreated", "OnMainWindowMoved", "OnMainWindowResized"}));
  // The timer runs from its creation; its ticks reach the handler once loading is over.
  EXPECT_TRUE(QTest::qWaitFor([&] { return std::count(log.begin(), log.end(), "ScrollCreditLine") > 0; }, 20000));
  // Giving the name box its text during loading must not count as a change by the user.
  EXPECT_EQ(std::count(log.begin(), log.end(), "OnNameBoxChanged"), 0);
  DropWindow(window);
}

// The created handler asks for the close itself. Moved and resized keep their logging handlers, so
// either of them would show up in the log if it still fired.
TEST(LoadStartWindow, ACreatedHandlerThatClosesTheWindowStopsTheSequence) {
  std::vector<std::string> log;
  // The created handler runs before LoadStartWindow returns, when the reference named window is
  // not yet bound. The callback therefore stores the pointer that the handler uses.
  ui::Window* loaded = nullptr;
  ui::Window& window = ui::LoadStartWindow(ReadMainWindowDescription(), [&](ui::Window& w) {
    loaded = &w;
    ui::HandlerTable table = LoggingHandlers(log);
    // Replaces the logging entry of the same name; the other entries in the table stay.
    table["OnMainWindowCreated"] = [&](const ui::EventArgs&) {
      log.push_back("created");
      ui::CloseWindowUnit(*loaded);
    };
    return table;
  });
  // Compares the whole log, so one further event of any kind fails the test.
  EXPECT_EQ(log, std::vector<std::string>{"created"});
  // The loop has to come back by itself once the requested close is carried out; only then is the
  // window expected to be gone.
  ui::RunMessageLoop();
  EXPECT_FALSE(window.Exists());
}

// Closes the program's window through its title bar the moment it is first shown, as a
// user may while the window is still being placed.
class CloseOnFirstShow final : public QObject {
 public:
  // Acts on the first show of a top-level widget and ignores child widgets, which get show events
  // too. Returning false passes every event on, so the show itself still takes its normal course.
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!closed_ && event->type() == QEvent::Show && widget != nullptr && widget->isWindow()) {
      // Set before the close, because close() sends events that come through this same filter.
      closed_ = true;
      widget->close();
    }
    return false;
  }

 private:
  bool closed_ = false;
};

// Here the close falls inside the load, before the created event. The load must still return a
// usable reference, with an empty log and a window that no longer exists.
TEST(LoadStartWindow, AWindowClosedWhileItIsShownFiresNoEventAndEndsTheLoop) {
  std::vector<std::string> log;
  CloseOnFirstShow closer;
  // Installed on the application because the window does not exist yet and is shown within the
  // load; an application filter sees the events of every widget.
  qApp->installEventFilter(&closer);
  ui::Window& window = ui::LoadStartWindow(ReadMainWindowDescription(), [&](ui::Window&) { return LoggingHandlers(log); });
  qApp->removeEventFilter(&closer);
  EXPECT_FALSE(window.Exists());
  EXPECT_TRUE(log.empty());
  // With no window left the loop must return at once; if it waited, the test would hang here.
  ui::RunMessageLoop();
}

// Once the window is active, the focus must still be on the edit box that the created handler
// chose, not on a control picked by the activation.
TEST(LoadStartWindow, TheFocusStaysWhereTheCreatedHandlerPutIt) {
  // Declared outside the callback because the created handler and the checks after the load both
  // use the form.
  std::unique_ptr<MainForm> form;
  ui::Window& window = ui::LoadStartWindow(ReadMainWindowDescription(), [&](ui::Window& w) {
    form = std::make_unique<MainForm>(w);
    return ui::HandlerTable{{"OnMainWindowCreated", [&](const ui::EventArgs&) {
                               // Made visible first, since Qt does not give the keyboard focus to
                               // a widget while it is hidden.
                               form->编辑框1.SetVisible(true);
                               ui::SetUnitFocus(form->编辑框1);
                             }}};
  });
  testing::WaitUntilActive(window);
  EXPECT_EQ(window.FocusedUnit(), &form->编辑框1);
  DropWindow(window);
}

// The window manager may activate the window while it still loads, after the window has
// settled and before the created event: the activation's own passing on of the focus must
// not take the focus from where the created handler put it.
TEST(LoadStartWindow, AnActivationWhileLoadingLeavesTheCreatedHandlersFocus) {
  std::unique_ptr<MainForm> form;
  // A second top-level window, needed to take the activation away so that the main window can
  // receive it again.
  QWidget other;
  ui::Window& window = ui::LoadStartWindow(ReadMainWindowDescription(), [&](ui::Window& w) {
    form = std::make_unique<MainForm>(w);
    // Away and back, delivered at once: whatever the activation queues is still pending
    // when the created handler runs.
    w.Widget()->setFocus();
    other.show();
    other.activateWindow();
    // Without this wait the main window might still be the active one, and the next call would
    // then change nothing and queue nothing.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(w.Widget());
    return ui::HandlerTable{{"OnMainWindowCreated", [&](const ui::EventArgs&) {
                               form->编辑框1.SetVisible(true);
                               ui::SetUnitFocus(form->编辑框1);
                             }}};
  });
  testing::WaitUntilActive(window);
  // Drains what the activation queued; a late change of focus would otherwise come after the
  // checks and go unseen.
  testing::RunPendingEvents();
  // Guards the dereference below: a null pointer means that no control has the focus.
  ASSERT_NE(window.FocusedUnit(), nullptr);
  EXPECT_EQ(window.FocusedUnit()->Name(), "编辑框1");
  DropWindow(window);
}

// Two buttons and an edit box name their handlers in the form text. The table has Click and Key
// but not NotInTheTable, so the second button must load without an error and do nothing when
// clicked.
TEST(LoadStartWindow, BindsEventsByHandlerNameAndIgnoresMissingNames) {
  int clicks = 0;
  std::vector<int> keys;
  ui::Window& window = ui::LoadStartWindow(
      SmallForm(R"({"name": "按钮1", "kind": "Button", "left": 0, "top": 0, "width": 60, "height": 24, "tabStop": true,
                    "caption": "a", "events": {"clicked": "Click"}},
                   {"name": "按钮2", "kind": "Button", "left": 70, "top": 0, "width": 60, "height": 24, "tabStop": true,
                    "caption": "b", "events": {"clicked": "NotInTheTable"}},
                   {"name": "编辑框1", "kind": "EditBox", "left": 0, "top": 30, "width": 90, "height": 20,
                    "tabStop": true, "events": {"keyDown": "Key"}})"),
      [&](ui::Window&) {
        return ui::HandlerTable{{"Click", [&](const ui::EventArgs&) { ++clicks; }},
                                {"Key", [&](const ui::EventArgs& args) { keys = args; }}};
      });
  testing::WaitUntilActive(window);
  QTest::mouseClick(window.Find("按钮1")->Widget(), Qt::LeftButton);
  QTest::mouseClick(window.Find("按钮2")->Widget(), Qt::LeftButton);
  // Two clicks were sent, and only the one on the first button has a handler to count it.
  EXPECT_EQ(clicks, 1);
  ui::SetUnitFocus(*window.Find("编辑框1"));
  testing::PressKey(Qt::Key_F5, Qt::ShiftModifier | Qt::AltModifier);
  // The handler replaces the stored arguments each time, so the last key down remains. F5 is 116,
  // and the shift state is 2 for Shift plus 4 for Alt, which makes 6.
  EXPECT_EQ(keys, (std::vector<int>{116, 6}));
  DropWindow(window);
}

// Runs the real exit handler from a real click while the message loop is running, and expects the
// loop to end with the window gone.
TEST(ExitProgram, TheExitButtonEndsTheMessageLoop) {
  std::unique_ptr<MainForm> form;
  // Only the exit button's handler: the others need the program's databases.
  ui::Window& window = ui::LoadStartWindow(ReadMainWindowDescription(), [&](ui::Window& w) {
    form = std::make_unique<MainForm>(w);
    // The form's other handler names are missing from this table, which the loader accepts, so
    // those events simply do nothing.
    return ui::HandlerTable{{"ExitProgram", [&](const ui::EventArgs&) { ExitProgram(*form); }}};
  });
  testing::WaitUntilActive(window);
  // The loop call below blocks, so the click is scheduled beforehand and arrives from inside the
  // loop. With the button's widget as context, the timer does not fire if that widget is destroyed
  // first.
  QTimer::singleShot(20, form->按钮5.Widget(), [&] { QTest::mouseClick(form->按钮5.Widget(), Qt::LeftButton); });
  testing::RunMessageLoopWatched(window);
  EXPECT_FALSE(window.Exists());
}

// One form description the loader must refuse, with the message expected in the error box. The
// short label also becomes the test's name, so it may hold only letters, digits and underscores
// and must be unique.
struct BrokenCase {
  const char* what;
  std::string description;
  std::string message;
};

// Named in test listings by what is broken.
void PrintTo(const BrokenCase& broken, std::ostream* out) { *out << broken.what; }

class LoaderFailureDeathTest : public ::testing::TestWithParam<BrokenCase> {};

// Each case runs in a child process, which must show the expected box and then exit with code 255.
TEST_P(LoaderFailureDeathTest, EndsInTheRuntimeErrorStop) {
  // The threadsafe style starts the test program afresh for the child instead of only forking,
  // which matters because a Qt process may have further threads running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string box = "运行时出错!\r\n\r\n错误信息：" + GetParam().message + "\r\n";
  EXPECT_EXIT(
      {
        testing::MessageBoxRecorder recorder([&](const testing::SeenMessageBox& seen) {
          // The marker is printed only when title and text both match. The death test looks for it
          // in stderr, so a wrong box fails the case even when the exit code is right.
          if (seen.title == "错误" && seen.text == box) fprintf(stderr, "stop box\n");
        });
        ui::LoadStartWindow(QByteArray::fromStdString(GetParam().description), {});
      },
      ::testing::ExitedWithCode(255), "stop box");
}

// The first three cases give no usable description: no text, cut-off JSON, and a window without
// controls. The other three are well-formed but name an unknown kind, an unknown event or the same
// control twice, and these end with a different message.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, LoaderFailureDeathTest,
    ::testing::Values(BrokenCase{"empty", "", "载入窗口模板数据段出错!"},
                      BrokenCase{"not_json", "{\"window\": ", "载入窗口模板数据段出错!"},
                      BrokenCase{"no_controls", R"({"window": {}})", "载入窗口模板数据段出错!"},
                      BrokenCase{"unknown_kind", SmallForm(R"({"name": "滚动条1", "kind": "ScrollBar"})").toStdString(),
                                 "载入启动窗口失败"},
                      BrokenCase{"unknown_event",
                                 SmallForm(R"({"name": "标签1", "kind": "Label", "events": {"clicked": "X"}})")
                                     .toStdString(),
                                 "载入启动窗口失败"},
                      BrokenCase{"same_name_twice",
                                 SmallForm(R"({"name": "标签1", "kind": "Label"}, {"name": "标签1", "kind": "Label"})")
                                     .toStdString(),
                                 "载入启动窗口失败"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace quorvel
