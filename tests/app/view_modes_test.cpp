/*
 * Checks how simple search (mode 1), advanced search (2) and help (3) are entered, stored and laid
 * out. A button click switches the visible units and stores the mode; a later move or resize reads
 * the stored number back and places the list area by it. Several tests therefore write the number
 * themselves and then resize, to see what the layout does on its own. The last two suites start
 * the program with a mode file that has no record, is missing or holds a value of the wrong type.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <cstdio>
#include <filesystem>

#include "app_fixture.h"
#include "sample_herbs.h"
#include "text/gbk.h"
#include "ui/operations.h"
#include "view_mode_store.h"

namespace quorvel::testing {
namespace {

// Lets one comparison cover the whole list area. The help tree, 树型框2, is not part of it and needs
// checks of its own.
struct ListArea {
  int treeTop, treeHeight, splitterTop, splitterHeight, paneTop, paneHeight, paneWidth;
  bool operator==(const ListArea&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ListArea& a) {
  return out << "tree " << a.treeTop << "/" << a.treeHeight << " splitter " << a.splitterTop << "/"
             << a.splitterHeight << " pane " << a.paneTop << "/" << a.paneHeight << " w" << a.paneWidth;
}

// The values must follow the member order of ListArea; being all ints, they would compile in any
// order.
ListArea AreaOf(const MainForm& form) {
  return {form.树型框1.Top(), form.树型框1.Height(), form.分隔条1.Top(), form.分隔条1.Height(),
          form.编辑框2.Top(), form.编辑框2.Height(), form.编辑框2.Width()};
}

// Running the pending events lets the resize handlers finish before the caller reads the new
// sizes.
void Resize(MainForm& form, int width, int height) {
  form.window.Widget()->resize(width, height);
  QApplication::processEvents();
}

class ViewModes : public ::testing::Test {
 protected:
  AppFixture app{SmallHerbData()};
  // Refers into app, so it must stay declared after it.
  MainForm& form = app.Form();

  int cw() const { return ui::GetClientWidth(form.window); }
  int ch() const { return ui::GetClientHeight(form.window); }
  ListArea Area() const { return AreaOf(form); }
  bool RowShown() const { return form.标签1.Visible() && form.编辑框1.Visible() && form.按钮7.Visible(); }
  // Each unit of the panel must agree with `shown`, so a half-hidden panel fails for true and for
  // false alike.
  bool PanelShown(bool shown) const {
    for (ui::Unit* unit : form.AdvancedSearchPanel()) {
      if (unit->Visible() != shown) return false;
    }
    return true;
  }
  void Click(ui::Unit& button) { QTest::mouseClick(button.Widget(), Qt::LeftButton); }
  void ResizeClient(int width, int height) { Resize(form, width, height); }
};

TEST_F(ViewModes, StartUpLaysOutSimpleSearch) {
  EXPECT_EQ(Area(), (ListArea{65, ch() - 65, 65, ch() - 85, 65, ch() - 65, cw() - 3 - 157}));
  EXPECT_TRUE(RowShown());
  EXPECT_TRUE(PanelShown(false));
  EXPECT_TRUE(form.编辑框1.HasFocus());
  EXPECT_EQ(form.树型框1.Count(), 10);
  EXPECT_EQ(form.树型框1.SelectedIndex(), -1);
  EXPECT_EQ(form.状态条1.PartWidth(0), form.window.Width());
  EXPECT_EQ(form.外形框1.Width(), form.window.Width());
  EXPECT_GT(form.window.Width(), cw());
  EXPECT_EQ(ReadViewMode(), 1);
  // The pane's right edge lies 5 pixels beyond the client area.
  EXPECT_EQ(form.编辑框2.Left() + form.编辑框2.Width(), cw() + 5);
}

TEST_F(ViewModes, SimpleSearchButtonKeepsTheSelectedMedicinesRecord) {
  ui::SetUnitFocus(form.树型框1);
  // Rows count the categories too: 0 is 解表药, 1 the first 麻黄, 2 桂枝.
  form.树型框1.SelectItem(2);
  ASSERT_EQ(app.Pane(), RecordDisplay(SmallHerb("桂枝")));
  Click(form.按钮1);
  EXPECT_EQ(app.Pane(), RecordDisplay(SmallHerb("桂枝")));
  EXPECT_EQ(form.树型框1.SelectedIndex(), -1);
  EXPECT_TRUE(form.编辑框1.HasFocus());
}

TEST_F(ViewModes, AdvancedSearchButtonEmptiesPaneAndListAndKeepsFields) {
  form.编辑框5.SetText(Gbk("蜜炙"));
  // Typing the name fills the pane, so the emptying below has something to remove; the text in
  // 编辑框5 must outlast both rounds.
  TypeText(form.编辑框1.Widget(), "桂枝");
  const int paneWidth = form.编辑框2.Width();
  for (int round = 0; round < 2; ++round) {  // entering the mode again repeats every step
    Click(form.按钮2);
    EXPECT_EQ(app.Pane(), "");
    EXPECT_EQ(form.树型框1.Count(), 0);
    EXPECT_FALSE(RowShown());
    EXPECT_TRUE(PanelShown(true));
    EXPECT_TRUE(form.树型框1.Visible());
    EXPECT_FALSE(form.树型框2.Visible());
    EXPECT_TRUE(form.编辑框3.HasFocus());
    EXPECT_EQ(Area(), (ListArea{124, ch() - 144, 124, ch() - 144, 124, ch() - 144, paneWidth}));
    EXPECT_EQ(ReadViewMode(), 2);
    EXPECT_EQ(GbkToUtf8(form.编辑框5.Text()), "蜜炙");
  }
}

TEST_F(ViewModes, SimpleSearchButtonRefillsTheTreeAndKeepsThePane) {
  Click(form.按钮2);
  form.编辑框2.SetText(Gbk("旧的内容"));
  Click(form.按钮1);
  EXPECT_EQ(ReadViewMode(), 1);
  EXPECT_TRUE(RowShown());
  EXPECT_TRUE(PanelShown(false));
  EXPECT_TRUE(form.编辑框1.HasFocus());
  EXPECT_EQ(app.Pane(), "旧的内容");
  EXPECT_EQ(app.TreeOutline(form.树型框1),
            "解表药\n  麻黄\n  桂枝\n  麻黄\n清热药\n  黄连\n  木'通\n补虚药\n  人参叶\n  人参");
  EXPECT_EQ(Area().treeTop, 65);
  // Clicked again, the tree is cleared and filled anew from the database.
  HerbData fewer = SmallHerbData();
  // Keeps the first 麻黄 and 桂枝 but all three categories, so the other two stay in the tree as empty
  // nodes.
  fewer.herbs.resize(2);
  app.RewriteHerbDatabase(fewer);
  Click(form.按钮1);
  EXPECT_EQ(app.TreeOutline(form.树型框1), "解表药\n  麻黄\n  桂枝\n清热药\n补虚药");
}

TEST_F(ViewModes, EveryMoveAndResizeLaysOutTheStoredMode) {
  ResizeClient(700, 500);
  // That is a tree and a pane 435 high, a splitter 415 high and a pane width of 540.
  EXPECT_EQ(Area(), (ListArea{65, 500 - 65, 65, 500 - 85, 65, 500 - 65, 700 - 3 - 157}));
  EXPECT_EQ(form.状态条1.PartWidth(0), form.window.Width());

  ui::SetUnitFocus(form.树型框1);
  ASSERT_TRUE(form.树型框1.HasFocus());
  form.window.SetLeft(form.window.Left() + 10);  // moving puts the focus back into the name box
  QApplication::processEvents();
  EXPECT_TRUE(form.编辑框1.HasFocus());

  Click(form.按钮2);
  // The switch itself focuses 编辑框3, so another field is needed to show that the layout in mode 2
  // leaves the focus alone.
  ui::SetUnitFocus(form.编辑框9);
  ResizeClient(640, 420);
  EXPECT_EQ(Area(), (ListArea{124, 420 - 144, 124, 420 - 144, 124, 420 - 144, 640 - 3 - 157}));
  EXPECT_TRUE(form.编辑框9.HasFocus());
}

TEST_F(ViewModes, TheLayoutFollowsAModeStoredByAnotherInstance) {
  WriteViewMode(2);  // as another running instance would
  ResizeClient(620, 460);
  EXPECT_EQ(Area(), (ListArea{124, 460 - 144, 124, 460 - 144, 124, 460 - 144, 620 - 3 - 157}));
  // In this mode the layout only moves the list area; showing the panel and hiding the row is the
  // button's work.
  EXPECT_TRUE(RowShown());
  EXPECT_TRUE(PanelShown(false));
}

TEST_F(ViewModes, AHelpModeStoredByAnotherInstanceLaysOutTheHelpTreeBesideTheCategories) {
  ui::SetUnitFocus(form.树型框1);
  // Taken before the resize, since mode 3 leaves 树型框1 as it was and gives the new height, 460 - 52
  // = 408, to the others.
  const int treeHeight = form.树型框1.Height();
  WriteViewMode(3);  // as another running instance would
  ResizeClient(620, 460);
  EXPECT_TRUE(form.树型框2.Visible());
  EXPECT_TRUE(form.树型框1.Visible());  // the layout hides no tree
  EXPECT_EQ(Area(), (ListArea{65, treeHeight, 32, 460 - 52, 32, 460 - 52, 620 - 3 - 157}));
  EXPECT_EQ(form.树型框2.Top(), 32);
  EXPECT_EQ(form.树型框2.Height(), 460 - 52);
  EXPECT_TRUE(RowShown());
  EXPECT_TRUE(PanelShown(false));
  EXPECT_TRUE(form.树型框1.HasFocus());  // mode 3 moves no focus
  EXPECT_EQ(form.树型框1.Count(), 10);
}

TEST_F(ViewModes, InHelpASimpleModeStoredByAnotherInstanceMovesTheListAreaOnly) {
  Click(form.按钮3);
  // Taken because the layout for mode 1 leaves the help tree alone, even while that is the tree on
  // show.
  const int helpTreeHeight = form.树型框2.Height();
  WriteViewMode(1);  // as another running instance would
  ResizeClient(620, 460);
  EXPECT_EQ(Area(), (ListArea{65, 460 - 65, 65, 460 - 85, 65, 460 - 65, 620 - 3 - 157}));
  EXPECT_FALSE(form.树型框1.Visible());  // the layout shows no tree but the help tree
  EXPECT_TRUE(form.树型框2.Visible());
  EXPECT_EQ(form.树型框2.Height(), helpTreeHeight);
  EXPECT_FALSE(form.编辑框1.Visible());
  EXPECT_TRUE(PanelShown(false));
}

TEST_F(ViewModes, AnUnknownStoredModeStretchesOnlyTheFrame) {
  const ListArea before = Area();
  // 7 is none of the three modes, so the list area keeps its sizes while the status bar and frame
  // still follow the window.
  WriteViewMode(7);
  ResizeClient(760, 520);
  EXPECT_EQ(Area(), before);
  EXPECT_EQ(form.状态条1.PartWidth(0), form.window.Width());
  EXPECT_EQ(form.外形框1.Width(), form.window.Width());
}

TEST_F(ViewModes, ATinyClientAreaGivesZeroSizes) {
  // 40 - 65 and 40 - 160 are negative, and the sizes must stop at 0. The second resize shows that
  // they are computed afresh from the client area.
  ResizeClient(40, 40);
  const ListArea area = Area();
  EXPECT_EQ(area.treeHeight, 0);
  EXPECT_EQ(area.splitterHeight, 0);
  EXPECT_EQ(area.paneHeight, 0);
  EXPECT_EQ(area.paneWidth, 0);
  ResizeClient(600, 440);
  EXPECT_EQ(Area().paneHeight, 440 - 65);
}

TEST_F(ViewModes, SplitterDragMovesThePaneEdgeAndWidensBothTrees) {
  const int paneRight = form.编辑框2.Left() + form.编辑框2.Width();
  ASSERT_TRUE(form.分隔条1.onPositionChanged);
  // Stands in for a mouse drag, with the old and the new left edge. Moving by 40 turns the trees'
  // width from 157 into 197 and the pane's left from 165 into 205; the pane narrows by as much to
  // hold its right edge.
  form.分隔条1.onPositionChanged(160, 200);
  EXPECT_EQ(form.分隔条1.Left(), 200);
  EXPECT_EQ(form.树型框1.Width(), 197);
  EXPECT_EQ(form.树型框2.Width(), 197);
  EXPECT_EQ(form.编辑框2.Left(), 205);
  EXPECT_EQ(form.编辑框2.Left() + form.编辑框2.Width(), paneRight);

  // Below 3 the trees' width is stored as 0, so dragging back leaves them wider.
  form.分隔条1.onPositionChanged(200, 0);
  // The trees add the distance moved to their present width: 197 - 200 gives -3, kept as 0, and 0
  // + 200 then gives 200 instead of 197.
  EXPECT_EQ(form.树型框1.Width(), 0);
  form.分隔条1.onPositionChanged(0, 200);
  EXPECT_EQ(form.树型框1.Width(), 200);
  EXPECT_EQ(form.树型框2.Width(), 200);
  EXPECT_EQ(ReadViewMode(), 1);
}

std::vector<std::string> Texts(const std::vector<SeenMessageBox>& boxes) {
  std::vector<std::string> texts;
  for (const SeenMessageBox& box : boxes) texts.push_back(box.text);
  return texts;
}

// Settings errors appear as question boxes under the program's title. An empty list passes, so
// callers compare the texts as well.
bool AllSettingsErrorBoxes(const std::vector<SeenMessageBox>& boxes) {
  for (const SeenMessageBox& box : boxes) {
    if (box.title != "Quorvel" || box.icon != QMessageBox::Question) return false;
  }
  return true;
}

// A flag.edb without a record: every mode switch reports code -60 once and goes on with
// its steps, and the layout, reading 0, changes nothing but the frame.
TEST(ViewModeWithoutARecord, EverySwitchReportsAndTheLayoutAppliesNoMode) {
  // Made with an integer so that the field has the right type; only the record is then lacking.
  settingsdb::SettingsTable empty = ViewModeTable(std::int32_t{1});
  empty.records.clear();
  AppSetup setup;
  setup.viewModeTable = empty;
  AppFixture app(SmallHerbData(), setup);
  MainForm& form = app.Form();
  const std::vector<std::string> noRecord = {"错误码-60,现行记录不存在"};
  EXPECT_EQ(Texts(app.Boxes().Seen()), noRecord);
  EXPECT_TRUE(AllSettingsErrorBoxes(app.Boxes().Seen()));
  EXPECT_EQ(ReadViewMode(), 0);

  // The created handler's own sizes stay: pane ow - 165 wide, splitter ch - 65 high.
  const int ch = ui::GetClientHeight(form.window);
  // Mode 1 would have made the splitter ch - 85 high, so its height tells the two sources of sizes
  // apart.
  EXPECT_EQ(AreaOf(form), (ListArea{65, ch - 65, 65, ch - 65, 65, ch - 65, form.window.Width() - 165}));
  EXPECT_EQ(form.树型框1.Count(), 10);
  EXPECT_TRUE(form.编辑框1.HasFocus());

  struct Switch {
    ui::Unit* button;
    ui::Unit* shownTree;
  };
  const Switch switches[] = {{&form.按钮2, &form.树型框1}, {&form.按钮3, &form.树型框2}, {&form.按钮1, &form.树型框1}};
  int width = 640;
  for (const Switch& s : switches) {
    // Seen boxes add up, so they are cleared to count each switch's report alone.
    app.Boxes().Clear();
    QTest::mouseClick(s.button->Widget(), Qt::LeftButton);
    EXPECT_EQ(Texts(app.Boxes().Seen()), noRecord) << s.button->Name();
    EXPECT_TRUE(AllSettingsErrorBoxes(app.Boxes().Seen()));
    EXPECT_TRUE(s.shownTree->Visible()) << s.button->Name();  // the switch went on
    const ListArea afterSwitch = AreaOf(form);
    const int help2Height = form.树型框2.Height();
    // Each round has a new size, 640 by 464, 680 by 468 and 720 by 472, so the layout is really
    // asked to run.
    Resize(form, width, 400 + width / 10);
    width += 40;
    EXPECT_EQ(AreaOf(form), afterSwitch) << s.button->Name();
    EXPECT_EQ(form.树型框2.Height(), help2Height);
    EXPECT_EQ(form.状态条1.PartWidth(0), form.window.Width());
    EXPECT_EQ(form.外形框1.Width(), form.window.Width());
  }
  EXPECT_EQ(ReadViewMode(), 0);
}

// Start-up beside a flag.edb that gives no mode: the created handler's write reports and
// the handler finishes; the first layout's read then ends the program before it sets any
// size of the list area.
struct UnreadableCase {
  const char* name;
  bool withFile;
  settingsdb::SettingsTable table;
  std::vector<std::string> writeBoxes;
  std::string stopText;
};

// Starts the program; at the runtime-error box, says on stderr whether everything before
// it went as the case expects.
void StartUpAndCheckTheStop(const UnreadableCase& c) {
  AppSetup setup;
  setup.withViewModeFile = c.withFile;
  setup.viewModeTable = c.table;
  // Called while a box is still open. For the runtime error this is the last moment to inspect the
  // app, as closing that box ends the process.
  setup.beforeClose = [&c](AppFixture& app, const SeenMessageBox& box) {
    if (box.title != "错误") return;
    MainForm& form = app.Form();
    std::vector<SeenMessageBox> before = app.Boxes().Seen();
    // The box at hand is already in the list and does not belong to writeBoxes.
    before.pop_back();
    const int ow = form.window.Width();
    const int ch = ui::GetClientHeight(form.window);
    const bool asExpected = box.text == c.stopText && box.icon == QMessageBox::Critical &&
                            Texts(before) == c.writeBoxes && AllSettingsErrorBoxes(before) &&
                            form.编辑框2.Width() == ow - 165 && form.分隔条1.Height() == ch - 65 &&
                            form.树型框1.Count() == 10;
    std::error_code ignored;
    std::filesystem::remove_all(app.Folder(), ignored);  // the process ends with the box
    // The test matches this line in the child's stderr, so a wrong state fails it even when the
    // exit code is right.
    if (asExpected) std::fprintf(stderr, "stopped-in-the-first-layout\n");
  };
  AppFixture app(SmallHerbData(), setup);
}

TEST(ViewModeUnreadableAtStartUp, TheWriteReportsThenTheFirstLayoutStops) {
  const std::string noDatabase = "运行时出错!\r\n\r\n错误信息：未指定当前数据库或者指定数据库未打开\r\n";
  const std::string notNumeric = "运行时出错!\r\n\r\n错误代码：2\r\n\r\n错误信息：未得到所需要的数值型数据\r\n";
  const std::string notMatching = "错误码-72,所提供数据的类型与字段类型不匹配";
  // The missing file is reported twice, first as not found and then as no current database; a text
  // or boolean field opens but refuses the integer written to it.
  const UnreadableCase cases[] = {
      {"missing", false, {}, {"错误码-3,指定文件未找到", "错误码-67,未设置当前数据库"}, noDatabase},
      {"text", true, ViewModeTable(Gbk("1")), {notMatching}, notNumeric},
      {"boolean", true, ViewModeTable(true), {notMatching}, notNumeric},
  };
  // This style runs the test binary anew for each check instead of going on in a forked copy,
  // which is unreliable once threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const UnreadableCase& c : cases) {
    EXPECT_EXIT(StartUpAndCheckTheStop(c), ::testing::ExitedWithCode(255), "stopped-in-the-first-layout") << c.name;
  }
}

}  // namespace
}  // namespace quorvel::testing
