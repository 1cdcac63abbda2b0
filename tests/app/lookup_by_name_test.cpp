/*
 * Checks how a medicine's record reaches the pane: by typing in the name box, by the search
 * button, by Enter with a modifier and by selecting it in the tree. Expected texts come from
 * RecordDisplay applied to the same sample data the database was made from. Many tests first put a
 * marker such as "x" in the pane, which tells a lookup that found nothing from one that never ran.
 * The last tests take the database away or change the password to check what is reported.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "app_fixture.h"
#include "herb_database.h"
#include "program_settings.h"
#include "sample_herbs.h"
#include "show_drug_record.h"
#include "text/gbk.h"

namespace quorvel::testing {
namespace {

// The members depend on each other in this order: form needs app, and nameBox needs form.
class LookupByName : public ::testing::Test {
 protected:
  AppFixture app{SmallHerbData()};
  MainForm& form = app.Form();
  QWidget* nameBox = form.编辑框1.Widget();

  // Drops boxes recorded during start-up, so the counts in a test start at zero.
  void SetUp() override { app.Boxes().Clear(); }
  void Type(const std::string& text) { TypeText(nameBox, text); }
};

TEST_F(LookupByName, StartsInSimpleSearchWithTheFocusInTheNameBox) {
  EXPECT_TRUE(form.编辑框1.HasFocus());
  EXPECT_TRUE(form.编辑框1.Visible());
  EXPECT_FALSE(form.编辑框3.Visible());
  EXPECT_EQ(app.Pane(), "");
}

// The pane follows each change of the text: 人 alone matches no name, 人参 does, and 人参叶 replaces
// that record instead of adding to it.
TEST_F(LookupByName, SearchesAsYouTypeShowingEachExactName) {
  Type("人");
  EXPECT_EQ(app.Pane(), "");
  Type("参");
  EXPECT_EQ(app.Pane(), RecordDisplay(SmallHerb("人参")));
  Type("叶");
  EXPECT_EQ(app.Pane(), RecordDisplay(SmallHerb("人参叶")));
  EXPECT_TRUE(app.Boxes().Seen().empty());
}

TEST_F(LookupByName, EmptyingTheBoxAsksForANameOnce) {
  Type("桂枝");
  ASSERT_EQ(app.Pane(), RecordDisplay(SmallHerb("桂枝")));
  // This leaves 桂, a name without a record, so the pane empties without a box.
  QTest::keyClick(nameBox, Qt::Key_Backspace);
  EXPECT_EQ(app.Pane(), "");
  EXPECT_TRUE(app.Boxes().Seen().empty());
  QTest::keyClick(nameBox, Qt::Key_Backspace);
  ASSERT_EQ(app.Boxes().Seen().size(), 1u);
  EXPECT_EQ(app.Boxes().Seen()[0].text, "请输入药名！");
  EXPECT_EQ(app.Boxes().Seen()[0].title, "信息：");
  EXPECT_EQ(app.Boxes().Seen()[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(app.Pane(), "");
  // The box is already empty, so the key changes no text and no second question appears.
  QTest::keyClick(nameBox, Qt::Key_Backspace);
  EXPECT_EQ(app.Boxes().Seen().size(), 1u);
}

TEST_F(LookupByName, EnterWithAModifierLooksUpAgainWhilePlainEnterMovesOn) {
  Type("桂枝");
  for (const auto modifier : {Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier}) {
    // Without the marker, the old record would still be in the pane and the test would pass even
    // if no lookup ran.
    form.编辑框2.SetText("x");
    QTest::keyClick(nameBox, Qt::Key_Return, modifier);
    EXPECT_EQ(app.Pane(), RecordDisplay(SmallHerb("桂枝"))) << modifier;
    EXPECT_TRUE(form.编辑框1.HasFocus());
  }
  form.编辑框2.SetText("x");
  QTest::keyClick(nameBox, Qt::Key_Return);
  // The marker survives, so plain Enter looked nothing up and just moved the focus.
  EXPECT_EQ(app.Pane(), "x");
  EXPECT_TRUE(form.按钮1.HasFocus());
}

TEST_F(LookupByName, SearchButtonLooksUpTheBoxOrAsksForAName) {
  QTest::mouseClick(form.按钮7.Widget(), Qt::LeftButton);
  ASSERT_EQ(app.Boxes().Seen().size(), 1u);
  EXPECT_EQ(app.Boxes().Seen()[0].text, "请输入药名！");
  Type("黄连");
  // Typing has already shown the record; the marker makes the button do the work again.
  form.编辑框2.SetText("x");
  QTest::mouseClick(form.按钮7.Widget(), Qt::LeftButton);
  EXPECT_EQ(app.Pane(), RecordDisplay(SmallHerb("黄连")));
}

TEST_F(LookupByName, MatchesTheNameByteForByte) {
  struct Case {
    const char* typed;
    std::string expected;
  };
  const Case cases[] = {
      {" 麻黄", ""},                                // a leading blank matches nothing
      {"麻黄 ", ""},                                // nor a trailing one
      {"木'通", RecordDisplay(SmallHerb("木'通"))},  // the quote is doubled in the statement
      {"麻黄", RecordDisplay(SmallHerb("麻黄"))},    // of two rows of one name, the first
      {"黄连", RecordDisplay(SmallHerb("黄连"))},    // NULL and empty fields show as empty values
  };
  // All cases share one fixture, so a name that matches nothing must also clear what an earlier
  // lookup showed.
  for (const auto& c : cases) {
    form.编辑框1.SetText(Gbk(c.typed));
    QTest::mouseClick(form.按钮7.Widget(), Qt::LeftButton);
    EXPECT_EQ(app.Pane(), c.expected) << c.typed;
  }
  EXPECT_TRUE(app.Boxes().Seen().empty());
}

TEST_F(LookupByName, RecordDisplayJoinsThePlantFormAndEndsEveryParagraph) {
  Type("黄连");
  const std::string pane = app.Pane();
  EXPECT_NE(pane.find("【植物形态】：植物形态1-黄连\r\n\r\n"), std::string::npos);
  // An empty field keeps its heading and its blank line, so every record has the same paragraphs.
  EXPECT_NE(pane.find("【别    名】：\r\n\r\n"), std::string::npos);
  // Comparing the tail shows that the final paragraph ends with a blank line like the others,
  // which keeps appended records apart.
  const std::string last = "【附    注】：\r\n\r\n";
  EXPECT_EQ(pane.substr(pane.size() - last.size()), last);
}

// ShowDrugRecord neither clears the pane nor closes the connection and record set; both are left
// to its caller.
TEST_F(LookupByName, ShowDrugRecordAppendsToWhatThePaneHolds) {
  form.编辑框2.SetText({});
  ShowDrugRecord(form.数据库连接1, form.记录集1, form.编辑框2, Gbk("桂枝"), 0);
  ShowDrugRecord(form.数据库连接1, form.记录集1, form.编辑框2, Gbk("人参"), 0);
  EXPECT_EQ(app.Pane(), RecordDisplay(SmallHerb("桂枝")) + RecordDisplay(SmallHerb("人参")));
  EXPECT_TRUE(form.数据库连接1.IsOpen());
  EXPECT_TRUE(form.记录集1.IsOpen());
}

// Indexes run through categories and medicines together: 0 is 解表药, 2 is 桂枝 and 4 is the category
// 清热药. A medicine is looked up by its name, so a repeated name shows its first row.
TEST_F(LookupByName, TreeSelectionShowsMedicinesAndNothingForACategory) {
  // 解表药 麻黄 桂枝 麻黄 | 清热药 黄连 木'通 | 补虚药 人参叶 人参
  form.树型框1.SelectItem(2);
  EXPECT_EQ(app.Pane(), RecordDisplay(SmallHerb("桂枝")));
  form.树型框1.SelectItem(3);  // the second 麻黄 row shows the first of that name
  EXPECT_EQ(app.Pane(), RecordDisplay(SmallHerb("麻黄")));
  form.树型框1.SelectItem(4);
  EXPECT_EQ(app.Pane(), "");
  EXPECT_TRUE(app.Boxes().Seen().empty());
}

TEST_F(LookupByName, ASelectionChangeLeavingNoItemSelectedEmptiesThePaneSilently) {
  ASSERT_EQ(form.树型框1.SelectedIndex(), -1);
  form.编辑框2.SetText("x");
  ASSERT_TRUE(form.树型框1.onSelectionChanged);
  // Calls the handler directly, because a change that leaves nothing selected is hard to bring
  // about from outside. Unlike an empty name box, it asks for nothing.
  form.树型框1.onSelectionChanged(2);
  EXPECT_EQ(app.Pane(), "");
  EXPECT_TRUE(app.Boxes().Seen().empty());
}

TEST_F(LookupByName, MissingOrLockedDatabaseSaysItCannotConnect) {
  // The first character is typed while the database still exists, so the box counted below belongs
  // to the second one alone.
  Type("桂");
  app.RemoveHerbDatabase();
  form.编辑框2.SetText("kept");
  Type("枝");
  ASSERT_EQ(app.Boxes().Seen().size(), 1u);
  EXPECT_EQ(app.Boxes().Seen()[0].text, "不能连接数据库！");
  EXPECT_EQ(app.Boxes().Seen()[0].title, "信息：");
  EXPECT_EQ(app.Boxes().Seen()[0].icon, QMessageBox::Critical);
  // A failed connection still empties the pane, unlike a failed help topic.
  EXPECT_EQ(app.Pane(), "");

  app.RewriteHerbDatabase(SmallHerbData());
  // Copies the current settings so that just the password differs. The file is back by now, which
  // leaves the password as the reason for the failure.
  ProgramSettings wrong = CurrentProgramSettings();
  wrong.herbDatabasePassword = Gbk("别的密码");
  SetProgramSettingsForTesting(wrong);
  QTest::mouseClick(form.按钮7.Widget(), Qt::LeftButton);
  ASSERT_EQ(app.Boxes().Seen().size(), 2u);
  EXPECT_EQ(app.Boxes().Seen()[1].text, "不能连接数据库！");
  EXPECT_EQ(app.Pane(), "");
}

// The result tells whether the connection was made, not whether the table opened: an unknown table
// still gives true, with a record count of -1.
TEST_F(LookupByName, OpenHerbTableReportsTheConnectionAndTheTable) {
  EXPECT_TRUE(OpenHerbTable(form.数据库连接1, form.记录集1, Gbk("no_such_table")));
  ASSERT_EQ(app.Boxes().Seen().size(), 1u);  // the database's own description
  EXPECT_EQ(app.Boxes().Seen()[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(herbdb::RecordCount(form.记录集1), -1);

  app.RemoveHerbDatabase();
  EXPECT_FALSE(OpenHerbTable(form.数据库连接1, form.记录集1, Gbk("help_lb")));
  ASSERT_EQ(app.Boxes().Seen().size(), 2u);
  EXPECT_EQ(app.Boxes().Seen()[1].text, "不能连接数据库！");
  // This path uses the program's name as title, while the lookup by name uses 信息：.
  EXPECT_EQ(app.Boxes().Seen()[1].title, "Quorvel");
}

}  // namespace
}  // namespace quorvel::testing
