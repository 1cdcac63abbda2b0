// The edit boxes' text and the stacking of the main window's controls.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "ui/operations.h"
#include "typing.h"
#include "ui_test_support.h"

namespace quorvel {
namespace {

using testing::MainWindowFixture;

TEST(EditBox, TheResultPaneGivesBackWhatWasWrittenByteForByte) {
  MainWindowFixture main;
  ui::EditBox& pane = main.Form().编辑框2;
  int changes = 0;
  pane.onTextChanged = [&] { ++changes; };
  const GbkString record = Gbk("【药物名称】：麻黄\r\n\r\n【性    味】：辛、微苦，温。\r\n\r\n");
  pane.SetText(record);
  EXPECT_EQ(pane.Text(), record);
  pane.SetText(pane.Text() + Gbk("【附    注】："));
  EXPECT_EQ(pane.Text(), record + Gbk("【附    注】："));
  // Shown as lines, in blue on white, read-only and wrapped.
  auto* widget = static_cast<QPlainTextEdit*>(pane.Widget());
  EXPECT_EQ(widget->document()->blockCount(), 5);
  EXPECT_TRUE(widget->isReadOnly());
  EXPECT_EQ(widget->palette().color(QPalette::Text), QColor(0, 0, 255));
  EXPECT_EQ(widget->palette().color(QPalette::Base), QColor(255, 255, 255));
  pane.SetText(pane.Text());  // the same text again is no change
  pane.SetText("");
  EXPECT_EQ(changes, 3);
}

// A record reaches the pane a paragraph at a time, each write the whole text so far.
TEST(EditBox, ThePaneWidgetTakesAHandlersWritesAtOnceAndShowsTheLatestToWhoeverLooks) {
  MainWindowFixture main;
  ui::EditBox& pane = main.Form().编辑框2;
  auto* widget = static_cast<QPlainTextEdit*>(pane.Widget());
  int replaced = 0;
  QObject::connect(widget, &QPlainTextEdit::textChanged, [&] { ++replaced; });
  const auto writeRecord = [&](const char* value) {
    pane.SetText({});
    for (int i = 0; i < 12; ++i) pane.SetText(pane.Text() + Gbk("【附    注】：") + Gbk(value) + "\r\n\r\n");
  };
  const auto shown = [](const char* value) { return QString::fromUtf8("【附    注】：%1\n\n").arg(value).repeated(12); };
  writeRecord("甲");
  EXPECT_EQ(replaced, 0);
  QCoreApplication::processEvents();  // the handler has returned
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(widget->toPlainText(), shown("甲"));
  // Looking at the widget before the event loop runs shows the latest text.
  writeRecord("乙");
  EXPECT_EQ(static_cast<QPlainTextEdit*>(pane.Widget())->toPlainText(), shown("乙"));
  // So does the user's input: select all and copy.
  writeRecord("丙");
  QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), shown("丙"));
  EXPECT_EQ(replaced, 3);
}

// The pane keeps what it worked out for a text's glyphs from laying the text out to drawing
// it; after a zoom or a new width it must draw what a text newly written would.
TEST(EditBox, ThePaneDrawsAsANewlyWrittenTextAfterAZoomOrANewWidth) {
  MainWindowFixture main;
  ui::EditBox& pane = main.Form().编辑框2;
  auto* widget = static_cast<QPlainTextEdit*>(pane.Widget());
  GbkString record;
  for (int i = 0; i < 6; ++i) {
    record += Gbk("【英文名称】：Herba Ephedrae, WAVE To Ta\r\n\r\n【来    源】：本品为麻黄科植物草麻黄、中麻黄或木贼"
                  "麻黄的干燥草质茎。秋季采割绿色的草质茎，晒干。\r\n\r\n");
  }
  const auto shown = [&] {
    QCoreApplication::processEvents();
    return widget->grab().toImage();
  };
  const auto writtenAnew = [&] {
    pane.SetText({});
    shown();
    pane.SetText(record);
    return shown();
  };
  const QImage before = writtenAnew();
  widget->zoomIn(3);
  const QImage zoomed = shown();
  EXPECT_NE(zoomed, before);
  EXPECT_EQ(zoomed, writtenAnew());
  pane.SetWidth(pane.Width() - 70);
  EXPECT_EQ(shown(), writtenAnew());
}

TEST(EditBox, TypedTextArrivesAsGbkWithAChangeEachTime) {
  MainWindowFixture main;
  main.ShowViewMode(1);
  ui::EditBox& box = main.Form().编辑框1;
  std::vector<std::string> seen;
  box.onTextChanged = [&] { seen.push_back(GbkToUtf8(box.Text())); };
  ui::SetUnitFocus(box);
  testing::TypeText(box.Widget(), "麻黄");
  QTest::keyClick(box.Widget(), Qt::Key_Backspace);
  EXPECT_EQ(seen, (std::vector<std::string>{"麻", "麻黄", "麻"}));
  EXPECT_EQ(box.Text(), Gbk("麻"));
}

// The name box searches on every change: a pasted line break would be searched for too.
TEST(EditBox, AOneLineBoxKeepsWhatComesBeforeTheFirstLineBreakOfAPaste) {
  MainWindowFixture main;
  main.ShowViewMode(1);
  ui::EditBox& box = main.Form().编辑框1;
  auto* line = static_cast<QLineEdit*>(box.Widget());
  struct Case {
    const char* before;
    int cursor;
    const char* pasted;
    const char* after;
  };
  const Case cases[] = {
      {"", 0, "麻黄\r\n", "麻黄"},
      {"", 0, "麻黄\n甘草\n", "麻黄"},
      {"ab", 1, "x\ry", "axb"},
      {"a\r\nb", 4, "c", "a\r\nbc"},  // a break the program wrote is no paste's
  };
  for (const bool byKeyboard : {true, false}) {
    for (const Case& c : cases) {
      box.SetText(Gbk(c.before));
      line->setCursorPosition(c.cursor);
      std::vector<std::string> seen;
      box.onTextChanged = [&] { seen.push_back(GbkToUtf8(box.Text())); };
      QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
      ui::SetUnitFocus(box);
      if (byKeyboard) {
        testing::PressKey(Qt::Key_V, Qt::ControlModifier);
      } else {
        line->paste();  // what the box's context menu does
      }
      EXPECT_EQ(GbkToUtf8(box.Text()), c.after) << c.pasted;
      EXPECT_EQ(seen, std::vector<std::string>{c.after}) << c.pasted;  // one change, one search
      box.onTextChanged = nullptr;
    }
  }
}

TEST(EditBox, KeepsItsSelectionButShowsItOnlyWithTheFocus) {
  MainWindowFixture main;
  main.ShowViewMode(2);
  ui::EditBox& box = main.Form().编辑框3;
  auto* line = static_cast<QLineEdit*>(box.Widget());
  box.SetText("abcdef");
  ui::SetUnitFocus(box);
  line->setSelection(1, 3);
  const auto highlightShown = [&] {
    return line->palette().color(QPalette::Active, QPalette::Highlight) !=
           line->palette().color(QPalette::Active, QPalette::Base);
  };
  EXPECT_TRUE(highlightShown());
  testing::PressKey(Qt::Key_Tab);
  EXPECT_EQ(line->selectedText(), "bcd");
  EXPECT_FALSE(highlightShown());
  testing::PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(line->selectedText(), "bcd");  // coming back by Tab does not select it all
  EXPECT_TRUE(highlightShown());
}

TEST(Stacking, TheFirstControlLiesOnTop) {
  MainWindowFixture main;
  // 超级链接框1 comes first and lies over 状态条1.
  QWidget* client = main.Window().Widget();
  const QList<QObject*> order = client->children();  // bottom to top
  const auto stackIndex = [&](const ui::Unit& unit) { return order.indexOf(unit.Widget()); };
  std::vector<int> indexes;
  for (const ui::Unit* unit : main.Window().Units()) {
    if (unit->Widget() != nullptr) indexes.push_back(stackIndex(*unit));
  }
  EXPECT_TRUE(std::is_sorted(indexes.rbegin(), indexes.rend()));
  EXPECT_GT(stackIndex(main.Form().超级链接框1), stackIndex(main.Form().状态条1));
}

}  // namespace
}  // namespace quorvel
