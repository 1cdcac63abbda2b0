/*
 * Tests the advanced search from the filled fields through the built condition to the record pane,
 * the result tree and the message boxes. Each test gets its own fixture over the small herb data,
 * with 按钮2 clicked and the boxes seen so far forgotten. 按钮8 searches both when it gains the focus
 * and when it is clicked, so several tests place the focus with care and count the runs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "advanced_condition.h"
#include "app_fixture.h"
#include "sample_herbs.h"
#include "text/gbk.h"
#include "ui/operations.h"

namespace quorvel::testing {
namespace {

class AdvancedSearch : public ::testing::Test {
 protected:
  AppFixture app{SmallHerbData()};
  // Members are initialised in the order declared, so app has to stand before the reference taken
  // from it.
  MainForm& form = app.Form();

  void SetUp() override {
    QTest::mouseClick(form.按钮2.Widget(), Qt::LeftButton);
    app.Boxes().Clear();
  }
  // The cast to a reference throws if the tag belongs to another kind of control, so a wrong tag
  // fails the test at once.
  ui::EditBox& Field(int tag) { return dynamic_cast<ui::EditBox&>(ui::FindUnitByTag(form.window, tag)); }
  std::string Condition() { return GbkToUtf8(BuildAdvancedCondition(form.window)); }
  // With the focus elsewhere this can search twice, once for the focus and once for the click.
  void Search() { QTest::mouseClick(form.按钮8.Widget(), Qt::LeftButton); }
  void ClearFields() {
    for (int tag = 3; tag <= 14; ++tag) Field(tag).SetText({});
  }
};

TEST_F(AdvancedSearch, ConditionFromTheFilledFields) {
  struct Case {
    std::vector<std::pair<int, std::string>> fields;
    std::string condition;
  };
  // Terms follow the tags, not the order of filling: 14 then 3 gives 功能主治 before 附注. Two spaces
  // count as filled, a quote is doubled, and % and _ pass through unchanged. With nothing filled,
  // one term that matches any name stands in.
  const Case cases[] = {
      {{}, "药物名称 like '%%'"},
      {{{14, "慎用"}}, "附注 like '%慎用%'"},
      {{{14, "b"}, {3, "a"}}, "功能主治 like '%a%' and 附注 like '%b%'"},
      {{{7, "  "}}, "药物名称 like '%  %'"},
      {{{9, "木'通"}}, "来源 like '%木''通%'"},
      {{{11, "a%b_c"}}, "别名 like '%a%b_c%'"},
      {{{13, "形"}}, "植物形态1 like '%形%'"},
      {{{4, "x"}, {8, "x"}}, "性味 like '%x%' and 生长地 like '%x%'"},
  };
  for (const auto& c : cases) {
    ClearFields();
    for (const auto& [tag, text] : c.fields) Field(tag).SetText(Gbk(text));
    EXPECT_EQ(Condition(), c.condition);
  }
  // Indexed by tag − 3: tag 3 is 功能主治 and tag 14 is 附注.
  const char* columns[] = {"功能主治", "性味", "采制", "类别", "药物名称", "生长地",
                           "来源", "英文名称", "别名", "化学成分", "植物形态1", "附注"};
  std::string all;
  for (int tag = 3; tag <= 14; ++tag) {
    Field(tag).SetText(Gbk("字"));
    all += std::string(all.empty() ? "" : " and ") + columns[tag - 3] + " like '%字%'";
  }
  EXPECT_EQ(Condition(), all);
}

TEST_F(AdvancedSearch, HitsFillThePaneWithTheFirstAndTheTreeWithAll) {
  Field(4).SetText(Gbk("性味-"));  // every medicine
  Search();
  EXPECT_EQ(app.Pane(), RecordDisplay(SmallHerb("麻黄")));
  // Hits are not merged by name, so 麻黄 stands at index 0 and again at 5.
  EXPECT_EQ(app.TreeOutline(form.树型框1), "麻黄\n桂枝\n黄连\n人参叶\n人参\n麻黄\n木'通");
  EXPECT_EQ(form.树型框1.ItemImage(0), ui::kImageMedicine);
  EXPECT_EQ(form.树型框1.ItemSelectedImage(0), ui::kImageSelectedMedicine);
  // A run with hits closes both; a run without hits leaves them open.
  EXPECT_FALSE(form.记录集1.IsOpen());
  EXPECT_FALSE(form.数据库连接1.IsOpen());
  EXPECT_TRUE(app.Boxes().Seen().empty());

  // The second 麻黄 hit shows the first row of that name.
  form.树型框1.SelectItem(5);
  EXPECT_EQ(app.Pane(), RecordDisplay(SmallHerb("麻黄")));
}

TEST_F(AdvancedSearch, PartialTextsInSeveralFieldsMustAllMatch) {
  Field(7).SetText(Gbk("人参"));
  Search();
  EXPECT_EQ(app.TreeOutline(form.树型框1), "人参叶\n人参");
  // Field 7 still holds 人参, so this second term narrows two hits to one.
  Field(3).SetText(Gbk("功能主治-人参叶"));
  Search();
  EXPECT_EQ(app.TreeOutline(form.树型框1), "人参叶");
  EXPECT_EQ(app.Pane(), RecordDisplay(SmallHerb("人参叶")));
  // Terms left in fields 3 and 7 would be joined to the new one and rule out the hit.
  ClearFields();
  Field(7).SetText(Gbk("木'通"));  // the quote is searched for as a character
  Search();
  EXPECT_EQ(app.TreeOutline(form.树型框1), "木'通");
  ClearFields();
  Field(9).SetText(Gbk("来源-_参"));  // _ stands for any one character, % for any run
  Field(11).SetText(Gbk("%"));
  // The _ takes the place of 人 in 人参, and the lone % in field 11 shuts out neither hit.
  Search();
  EXPECT_EQ(app.TreeOutline(form.树型框1), "人参叶\n人参");
}

TEST_F(AdvancedSearch, TextOnlyInTheSecondPlantFormIsNotFound) {
  // The condition for tag 13 names only the column 植物形态1.
  Field(13).SetText(Gbk("植物形态2-桂枝"));
  Search();
  EXPECT_EQ(form.树型框1.Count(), 0);
  // ASSERT ends the test here, before index 0 of an empty list is read.
  ASSERT_GE(app.Boxes().Seen().size(), 1u);
  EXPECT_EQ(app.Boxes().Seen()[0].text, "对不起，未找到您需要查的药！");
}

TEST_F(AdvancedSearch, NoHitShowsTheMessageOnceAndLeavesTheQueryOpen) {
  form.编辑框2.SetText(Gbk("旧"));
  Field(3).SetText(Gbk("没有这种药"));
  ui::SetUnitFocus(form.编辑框14);
  QTest::keyClick(form.编辑框14.Widget(), Qt::Key_Return);  // Enter walks onto 按钮8: one search
  WaitUntilActive(form.window);  // the focus handed back after the box must not search again
  ASSERT_EQ(app.Boxes().Seen().size(), 1u);
  EXPECT_EQ(app.Boxes().Seen()[0].text, "对不起，未找到您需要查的药！");
  EXPECT_EQ(app.Boxes().Seen()[0].title, "Quorvel");
  EXPECT_EQ(app.Boxes().Seen()[0].icon, QMessageBox::Warning);
  EXPECT_TRUE(form.按钮8.HasFocus());
  EXPECT_EQ(app.Pane(), "");
  EXPECT_EQ(form.树型框1.Count(), 0);
  EXPECT_TRUE(form.数据库连接1.IsOpen());
  EXPECT_TRUE(form.记录集1.IsOpen());
}

TEST_F(AdvancedSearch, EnterFromTheLastFieldSearchesOnceAndAClickFromAFieldTwice) {
  int runs = 0;
  auto countRuns = [&runs](std::function<void()>& handler) {
    // The old handler is copied into run before the wrapper replaces it, so the wrapper calls the
    // original and not itself.
    handler = [&runs, run = handler] {
      ++runs;
      run();
    };
  };
  countRuns(form.按钮8.onGotFocus);
  countRuns(form.按钮8.onClicked);
  Field(7).SetText(Gbk("桂枝"));

  ui::SetUnitFocus(form.编辑框14);
  QTest::keyClick(form.编辑框14.Widget(), Qt::Key_Return);
  // Enter only moves the focus; the window's event filter takes the key, so the button gets no
  // click from it.
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(form.按钮8.HasFocus());

  runs = 0;
  ui::SetUnitFocus(form.编辑框3);
  Search();  // the press gives 按钮8 the focus, then the click
  // Two runs need a hit: a box opened by the first would deactivate the window, and the event
  // filter would then drop the rest of the press.
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(app.Pane(), RecordDisplay(SmallHerb("桂枝")));
  EXPECT_EQ(app.TreeOutline(form.树型框1), "桂枝");

  runs = 0;
  Search();  // 按钮8 already has the focus
  // The focus does not change, so only the click counts.
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(app.Boxes().Seen().empty());
}

TEST_F(AdvancedSearch, ShiftTabOntoTheButtonSearchesOnceAndEnterOnItMovesOnWithout) {
  int runs = 0;
  for (std::function<void()>* handler : {&form.按钮8.onGotFocus, &form.按钮8.onClicked}) {
    *handler = [&runs, run = *handler] {
      ++runs;
      run();
    };
  }
  Field(7).SetText(Gbk("桂枝"));
  ui::SetUnitFocus(form.分隔条1);
  QTest::keyClick(form.分隔条1.Widget(), Qt::Key_Backtab, Qt::ShiftModifier);  // before the first, the last
  EXPECT_TRUE(form.按钮8.HasFocus());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(app.TreeOutline(form.树型框1), "桂枝");

  runs = 0;
  QTest::keyClick(form.按钮8.Widget(), Qt::Key_Return);  // moves the focus; clicks nothing
  // 按钮8 is the last of the cycle, so the step forward wraps round to the first.
  EXPECT_TRUE(form.分隔条1.HasFocus());
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(app.Boxes().Seen().empty());
}

TEST_F(AdvancedSearch, NoFieldFilledListsEveryMedicine) {
  ClearFields();
  Search();
  EXPECT_EQ(app.Pane(), RecordDisplay(SmallHerb("麻黄")));
  EXPECT_EQ(app.TreeOutline(form.树型框1), "麻黄\n桂枝\n黄连\n人参叶\n人参\n麻黄\n木'通");
  EXPECT_TRUE(app.Boxes().Seen().empty());
}

TEST_F(AdvancedSearch, ALookupAfterARunWithoutHitsReplacesTheQueryLeftOpen) {
  Field(3).SetText(Gbk("没有这种药"));
  Search();
  ASSERT_TRUE(form.记录集1.IsOpen());
  QTest::mouseClick(form.按钮1.Widget(), Qt::LeftButton);
  TypeText(form.编辑框1.Widget(), "桂枝");
  EXPECT_EQ(app.Pane(), RecordDisplay(SmallHerb("桂枝")));
  ASSERT_FALSE(app.Boxes().Seen().empty());
  // The number of boxes is left open, but a complaint about the query still being open would carry
  // another text and fail here.
  for (const SeenMessageBox& box : app.Boxes().Seen()) EXPECT_EQ(box.text, "对不起，未找到您需要查的药！");
}

TEST_F(AdvancedSearch, ClearingASelectedHitLeavesNothingAheadOfTheFirstRecord) {
  Field(7).SetText(Gbk("人参"));
  Search();
  form.树型框1.SelectItem(1);
  ASSERT_EQ(app.Pane(), RecordDisplay(SmallHerb("人参")));
  // The tree is emptied while its second item is selected; the exact comparison below fails if any
  // of that record stays in the pane.
  Search();
  EXPECT_EQ(app.Pane(), RecordDisplay(SmallHerb("人参叶")));
}

TEST_F(AdvancedSearch, MissingDatabaseSaysItCannotConnect) {
  Field(7).SetText(Gbk("人参"));
  ui::SetUnitFocus(form.按钮8);
  // Two hits without a click show that gaining the focus has already run the search.
  ASSERT_EQ(form.树型框1.Count(), 2);
  app.RemoveHerbDatabase();
  app.Boxes().Clear();  // 按钮8 already has the focus: a click runs the search once
  QTest::mouseClick(form.按钮8.Widget(), Qt::LeftButton);
  ASSERT_EQ(app.Boxes().Seen().size(), 1u);
  EXPECT_EQ(app.Boxes().Seen()[0].text, "不能连接数据库！");
  EXPECT_EQ(app.Boxes().Seen()[0].title, "Quorvel");
  EXPECT_EQ(app.Boxes().Seen()[0].icon, QMessageBox::Critical);
  // The hits of the earlier run must be gone too, not just joined by the error box.
  EXPECT_EQ(app.Pane(), "");
  EXPECT_EQ(form.树型框1.Count(), 0);
}

}  // namespace
}  // namespace quorvel::testing
