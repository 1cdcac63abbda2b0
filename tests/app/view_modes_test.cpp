#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app_fixture.h"
#include "sample_herbs.h"
#include "text/gbk.h"
#include "ui/operations.h"
#include "view_mode_store.h"

namespace quorvel::testing {
namespace {

struct ListArea {
  int treeTop, treeHeight, splitterTop, splitterHeight, paneTop, paneHeight, paneWidth;
  bool operator==(const ListArea&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ListArea& a) {
  return out << "tree " << a.treeTop << "/" << a.treeHeight << " splitter " << a.splitterTop << "/"
             << a.splitterHeight << " pane " << a.paneTop << "/" << a.paneHeight << " w" << a.paneWidth;
}

class ViewModes : public ::testing::Test {
 protected:
  AppFixture app{SmallHerbData()};
  MainForm& form = app.Form();

  int cw() const { return ui::GetClientWidth(form.window); }
  int ch() const { return ui::GetClientHeight(form.window); }
  ListArea Area() const {
    return {form.树型框1.Top(), form.树型框1.Height(), form.分隔条1.Top(), form.分隔条1.Height(),
            form.编辑框2.Top(), form.编辑框2.Height(), form.编辑框2.Width()};
  }
  bool RowShown() const { return form.标签1.Visible() && form.编辑框1.Visible() && form.按钮7.Visible(); }
  bool PanelShown(bool shown) const {
    for (ui::Unit* unit : form.AdvancedSearchPanel()) {
      if (unit->Visible() != shown) return false;
    }
    return true;
  }
  void Click(ui::Unit& button) { QTest::mouseClick(button.Widget(), Qt::LeftButton); }
  void ResizeClient(int width, int height) {
    form.window.Widget()->resize(width, height);
    QApplication::processEvents();
  }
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

TEST_F(ViewModes, AdvancedSearchButtonEmptiesPaneAndListAndKeepsFields) {
  form.编辑框5.SetText(Gbk("蜜炙"));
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
  fewer.herbs.resize(2);
  app.RewriteHerbDatabase(fewer);
  Click(form.按钮1);
  EXPECT_EQ(app.TreeOutline(form.树型框1), "解表药\n  麻黄\n  桂枝\n清热药\n补虚药");
}

TEST_F(ViewModes, EveryMoveAndResizeLaysOutTheStoredMode) {
  ResizeClient(700, 500);
  EXPECT_EQ(Area(), (ListArea{65, 500 - 65, 65, 500 - 85, 65, 500 - 65, 700 - 3 - 157}));
  EXPECT_EQ(form.状态条1.PartWidth(0), form.window.Width());

  ui::SetUnitFocus(form.树型框1);
  ASSERT_TRUE(form.树型框1.HasFocus());
  form.window.SetLeft(form.window.Left() + 10);  // moving puts the focus back into the name box
  QApplication::processEvents();
  EXPECT_TRUE(form.编辑框1.HasFocus());

  Click(form.按钮2);
  ui::SetUnitFocus(form.编辑框9);
  ResizeClient(640, 420);
  EXPECT_EQ(Area(), (ListArea{124, 420 - 144, 124, 420 - 144, 124, 420 - 144, 640 - 3 - 157}));
  EXPECT_TRUE(form.编辑框9.HasFocus());
}

TEST_F(ViewModes, TheLayoutFollowsAModeStoredByAnotherInstance) {
  WriteViewMode(2);  // as another running instance would
  ResizeClient(620, 460);
  EXPECT_EQ(Area(), (ListArea{124, 460 - 144, 124, 460 - 144, 124, 460 - 144, 620 - 3 - 157}));
  EXPECT_TRUE(RowShown());
  EXPECT_TRUE(PanelShown(false));
}

TEST_F(ViewModes, AnUnknownStoredModeStretchesOnlyTheFrame) {
  const ListArea before = Area();
  WriteViewMode(7);
  ResizeClient(760, 520);
  EXPECT_EQ(Area(), before);
  EXPECT_EQ(form.状态条1.PartWidth(0), form.window.Width());
  EXPECT_EQ(form.外形框1.Width(), form.window.Width());
}

TEST_F(ViewModes, ATinyClientAreaGivesZeroSizes) {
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
  form.分隔条1.onPositionChanged(160, 200);
  EXPECT_EQ(form.分隔条1.Left(), 200);
  EXPECT_EQ(form.树型框1.Width(), 197);
  EXPECT_EQ(form.树型框2.Width(), 197);
  EXPECT_EQ(form.编辑框2.Left(), 205);
  EXPECT_EQ(form.编辑框2.Left() + form.编辑框2.Width(), paneRight);

  // Below 3 the trees' width is stored as 0, so dragging back leaves them wider.
  form.分隔条1.onPositionChanged(200, 0);
  EXPECT_EQ(form.树型框1.Width(), 0);
  form.分隔条1.onPositionChanged(0, 200);
  EXPECT_EQ(form.树型框1.Width(), 200);
  EXPECT_EQ(form.树型框2.Width(), 200);
  EXPECT_EQ(ReadViewMode(), 1);
}

}  // namespace
}  // namespace quorvel::testing
