/*
 * Checks the help view: entering it with 按钮3, listing topics from help_lb in 树型框2, and showing
 * texts from help_zb in the pane 编辑框2. Entering help and selecting a topic are separate paths that
 * read the database anew, so tests remove the file or leave out the tables between or during them.
 * Expected results cover the pane, the layout, the stored view mode and the message boxes. The
 * HelpTopics tests share one set of awkward data, while the HelpTables tests build their own
 * fixture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "app_fixture.h"
#include "sample_herbs.h"
#include "text/gbk.h"
#include "ui/operations.h"
#include "view_mode_store.h"

namespace quorvel::testing {
namespace {

// Twelve titles, with texts arranged so that a search by topic number, by row position or by last
// match would give different answers.
HerbData TwelveTopics() {
  HerbData data = SmallHerbData();
  data.helpTitles.clear();
  data.helpTexts.clear();
  for (int n = 1; n <= 12; ++n) data.helpTitles.push_back("题" + std::to_string(n));
  // Table order is not topic order; 10 and 12 have rows, 11 has none, 4 an empty text,
  // 5 two rows (the earlier one counts), 0 the row a selection-less find looks for.
  for (int n : {12, 1, 2, 3, 5, 10, 6, 7, 8, 9, 5}) {
    data.helpTexts.push_back({n, "文" + std::to_string(n)});
  }
  // The last row so far is the second one for topic 5, so this must run before further rows are
  // added.
  data.helpTexts.back().text = "文5晚";
  data.helpTexts.push_back({4, ""});
  data.helpTexts.push_back({0, "文0"});
  return data;
}

class HelpTopics : public ::testing::Test {
 protected:
  AppFixture app{TwelveTopics()};
  MainForm& form = app.Form();

  int ch() const { return ui::GetClientHeight(form.window); }
  // Goes through a real click so that the bound handler runs, then lets pending events finish
  // before the layout is checked.
  void EnterHelp() {
    QTest::mouseClick(form.按钮3.Widget(), Qt::LeftButton);
    QApplication::processEvents();
  }
  // The three units start at 32 and end 20 above the bottom of the client area: a client height of
  // 500 gives them a height of 448.
  void ExpectHelpLayout() {
    EXPECT_EQ(form.编辑框2.Top(), 32);
    EXPECT_EQ(form.分隔条1.Top(), 32);
    EXPECT_EQ(form.树型框2.Top(), 32);
    EXPECT_EQ(form.编辑框2.Height(), ch() - 52);
    EXPECT_EQ(form.分隔条1.Height(), ch() - 52);
    EXPECT_EQ(form.树型框2.Height(), ch() - 52);
  }
};

TEST_F(HelpTopics, EnteringHelpListsTheTopicsAndShowsTheFirstText) {
  // Starting from advanced search makes sure that its panel is hidden too, not just the simple
  // search row.
  QTest::mouseClick(form.按钮2.Widget(), Qt::LeftButton);  // from advanced search
  EnterHelp();
  EXPECT_EQ(ReadViewMode(), 3);
  for (ui::Unit* unit : form.AdvancedSearchPanel()) EXPECT_FALSE(unit->Visible()) << unit->Name();
  for (ui::Unit* unit : form.SimpleSearchRow()) EXPECT_FALSE(unit->Visible()) << unit->Name();
  EXPECT_FALSE(form.树型框1.Visible());
  EXPECT_TRUE(form.树型框2.Visible());
  ExpectHelpLayout();
  ASSERT_EQ(form.树型框2.Count(), 12);
  EXPECT_EQ(GbkToUtf8(form.树型框2.ItemText(0)), "题1");
  EXPECT_EQ(GbkToUtf8(form.树型框2.ItemText(11)), "题12");
  EXPECT_EQ(form.树型框2.ItemImage(3), ui::kImageCategory);
  EXPECT_EQ(form.树型框2.ItemSelectedImage(3), ui::kImageCategory);
  // Listing the topics selects none, which is why the pane shows the table's first row and not the
  // text of topic 1.
  EXPECT_EQ(form.树型框2.SelectedIndex(), -1);
  EXPECT_EQ(app.Pane(), "文12");  // help_zb's first row, whatever its topic
  EXPECT_FALSE(form.数据库连接1.IsOpen());
  EXPECT_TRUE(app.Boxes().Seen().empty());
}

TEST_F(HelpTopics, SelectingATopicShowsTheFirstRowOfItsNumber) {
  EnterHelp();
  // Tree indexes start at 0 and topic numbers at 1. Index 8 is topic 9; index 10 is topic 11,
  // which has no row; index 3 is topic 4, whose text is empty; index 4 is topic 5, where the
  // earlier row wins over 文5晚.
  const std::pair<int, std::string> cases[] = {
      {0, "文1"}, {8, "文9"}, {9, "文10"}, {11, "文12"}, {10, ""}, {3, ""}, {4, "文5"},
  };
  for (const auto& [index, text] : cases) {
    // The marker makes an empty result meaningful: the pane must have been cleared, not left
    // alone.
    form.编辑框2.SetText("x");
    form.树型框2.SelectItem(index);
    EXPECT_EQ(app.Pane(), text) << "topic " << index + 1;
    EXPECT_FALSE(form.记录集1.IsOpen());
  }
  EXPECT_TRUE(app.Boxes().Seen().empty());
}

TEST_F(HelpTopics, EnteringHelpAgainWithATopicSelectedStartsOver) {
  EnterHelp();
  form.树型框2.SelectItem(2);
  ASSERT_EQ(app.Pane(), "文3");
  // The tree is refilled while an item is selected. The count must stay at 12, not grow to 24, and
  // the selection change must not leave topic 3 in the pane or a record set open.
  EnterHelp();
  EXPECT_EQ(form.树型框2.Count(), 12);
  EXPECT_EQ(form.树型框2.SelectedIndex(), -1);
  EXPECT_EQ(app.Pane(), "文12");
  EXPECT_FALSE(form.记录集1.IsOpen());
  EXPECT_FALSE(form.数据库连接1.IsOpen());
  EXPECT_TRUE(app.Boxes().Seen().empty());
}

TEST_F(HelpTopics, ArrowKeysWalkTheTopics) {
  EnterHelp();
  form.树型框2.SelectItem(0);
  // Key presses need the focus in the tree; the selection made before gives them a known starting
  // point.
  ui::SetUnitFocus(form.树型框2);
  QTest::keyClick(form.树型框2.Widget(), Qt::Key_Down);
  EXPECT_EQ(app.Pane(), "文2");
  QTest::keyClick(form.树型框2.Widget(), Qt::Key_Down);
  EXPECT_EQ(app.Pane(), "文3");
  QTest::keyClick(form.树型框2.Widget(), Qt::Key_Up);
  EXPECT_EQ(app.Pane(), "文2");
}

TEST_F(HelpTopics, ResizingKeepsTheHelpLayout) {
  EnterHelp();
  form.window.Widget()->resize(700, 520);
  QApplication::processEvents();
  ExpectHelpLayout();
  // The pane's width is reckoned from 树型框1 even though that tree is hidden in help.
  EXPECT_EQ(form.编辑框2.Width(), ui::GetClientWidth(form.window) - 3 - form.树型框1.Width());
  EXPECT_TRUE(form.树型框2.Visible());
}

TEST(HelpTables, EmptyTablesKeepThePaneAndAMissingFileTheLayout) {
  HerbData data = SmallHerbData();
  data.helpTitles.clear();
  data.helpTexts.clear();
  AppFixture app(data);
  // Puts a recognisable text in the pane, since an empty table must leave it as it was.
  app.Form().编辑框2.SetText(Gbk("某药的记录"));
  QTest::mouseClick(app.Form().按钮3.Widget(), Qt::LeftButton);
  EXPECT_EQ(app.Form().树型框2.Count(), 0);
  EXPECT_EQ(app.Pane(), "某药的记录");
  EXPECT_TRUE(app.Boxes().Seen().empty());

  app.RemoveHerbDatabase();
  QTest::mouseClick(app.Form().按钮3.Widget(), Qt::LeftButton);
  // One box, not two: a failed connection ends the entry before the texts are tried. The layout
  // and the stored view mode have already changed by then, as the checks below show.
  ASSERT_EQ(app.Boxes().Seen().size(), 1u);
  EXPECT_EQ(app.Boxes().Seen()[0].text, "不能连接数据库！");
  EXPECT_EQ(app.Boxes().Seen()[0].title, "Quorvel");
  EXPECT_EQ(app.Boxes().Seen()[0].icon, QMessageBox::Critical);
  EXPECT_TRUE(app.Form().树型框2.Visible());
  EXPECT_EQ(app.Form().编辑框2.Top(), 32);
  EXPECT_EQ(app.Pane(), "某药的记录");
  EXPECT_EQ(ReadViewMode(), 3);
}

TEST_F(HelpTopics, ASplitterDragInHelpWidensTheHiddenTreeSoThePaneFitsTheHelpTree) {
  EnterHelp();
  // Calls the splitter's handler directly with the old and new position. The new position 190
  // gives both trees a width of 187, the hidden one included, because later resizes use its width.
  form.分隔条1.onPositionChanged(160, 190);
  EXPECT_EQ(form.树型框2.Width(), 187);
  EXPECT_EQ(form.树型框1.Width(), 187);
  form.window.Widget()->resize(700, 520);
  QApplication::processEvents();
  // The resize must keep the dragged width: the pane starts at 195, and a client width of 700
  // would leave it 700 - 3 - 187 = 510.
  EXPECT_EQ(form.编辑框2.Left(), 195);
  EXPECT_EQ(form.编辑框2.Width(), ui::GetClientWidth(form.window) - 3 - 187);
}

// Two paths differ on the same error: entering help keeps the pane's text, whereas a topic
// selection clears it.
TEST(HelpTables, MissingHelpTablesShowTheDatabaseErrorsAndEmptyOnlyATopicsPane) {
  HerbData data = SmallHerbData();
  data.withHelpTables = false;
  AppFixture app(data);
  MainForm& form = app.Form();
  form.编辑框2.SetText(Gbk("某药的记录"));
  QTest::mouseClick(form.按钮3.Widget(), Qt::LeftButton);
  // help_lb fails, and help_zb is still read and fails too.
  ASSERT_EQ(app.Boxes().Seen().size(), 2u);
  for (const SeenMessageBox& box : app.Boxes().Seen()) EXPECT_EQ(box.icon, QMessageBox::NoIcon) << box.text;
  EXPECT_EQ(form.树型框2.Count(), 0);
  EXPECT_EQ(app.Pane(), "某药的记录");
  EXPECT_FALSE(form.记录集1.IsOpen());
  EXPECT_FALSE(form.数据库连接1.IsOpen());

  ASSERT_TRUE(form.树型框2.onSelectionChanged);
  // The tree is empty, so no topic can be selected; calling the handler stands in for a selection
  // change.
  form.树型框2.onSelectionChanged(2);
  ASSERT_EQ(app.Boxes().Seen().size(), 3u);
  EXPECT_EQ(app.Boxes().Seen()[2].icon, QMessageBox::NoIcon);
  EXPECT_EQ(app.Pane(), "");
  EXPECT_FALSE(form.数据库连接1.IsOpen());
}

// A failed table lets the entry go on to help_zb, but a failed connection stops it. Removing the
// file between the two steps shows both in one click.
TEST(HelpTables, ALostConnectionBeforeTheTextsEndsEnteringHelpThere) {
  HerbData data = SmallHerbData();
  data.withHelpTables = false;
  AppFixture app(data);
  MainForm& form = app.Form();
  form.编辑框2.SetText(Gbk("某药的记录"));
  // While help_lb's error box is open, the database goes away.
  app.Boxes().SetBeforeClose([&app](const SeenMessageBox&) { app.RemoveHerbDatabase(); });
  // The hook runs for the second box as well; removing a file that is already gone does nothing.
  QTest::mouseClick(form.按钮3.Widget(), Qt::LeftButton);
  ASSERT_EQ(app.Boxes().Seen().size(), 2u);
  EXPECT_EQ(app.Boxes().Seen()[1].text, "不能连接数据库！");
  EXPECT_EQ(app.Boxes().Seen()[1].title, "Quorvel");
  EXPECT_EQ(app.Boxes().Seen()[1].icon, QMessageBox::Critical);
  EXPECT_EQ(app.Pane(), "某药的记录");
  EXPECT_TRUE(form.树型框2.Visible());
  EXPECT_EQ(form.树型框2.Count(), 0);
  EXPECT_EQ(ReadViewMode(), 3);
}

TEST(HelpTables, ATopicWithoutTheDatabaseSaysItCannotConnectAndKeepsThePane) {
  AppFixture app(SmallHerbData());
  MainForm& form = app.Form();
  QTest::mouseClick(form.按钮3.Widget(), Qt::LeftButton);
  // A successful topic first, so that the pane holds a known text which the failed one must keep.
  form.树型框2.SelectItem(1);
  ASSERT_EQ(app.Pane(), "普通查询的内容");
  app.RemoveHerbDatabase();
  form.树型框2.SelectItem(2);
  ASSERT_EQ(app.Boxes().Seen().size(), 1u);
  EXPECT_EQ(app.Boxes().Seen()[0].text, "不能连接数据库！");
  EXPECT_EQ(app.Boxes().Seen()[0].title, "Quorvel");
  EXPECT_EQ(app.Boxes().Seen()[0].icon, QMessageBox::Critical);
  EXPECT_EQ(app.Pane(), "普通查询的内容");
}

// With nothing selected the index is -1, and adding one gives topic 0. The data has a row for that
// number, which makes the search visible.
TEST(HelpTables, ShowHelpTopicWithoutASelectionLooksForTopicZero) {
  AppFixture app(TwelveTopics());
  QTest::mouseClick(app.Form().按钮3.Widget(), Qt::LeftButton);
  ASSERT_TRUE(app.Form().树型框2.onSelectionChanged);
  // The argument 2 is not a topic index; otherwise topic 3 would appear here.
  app.Form().树型框2.onSelectionChanged(2);
  EXPECT_EQ(app.Pane(), "文0");
}

}  // namespace
}  // namespace quorvel::testing
