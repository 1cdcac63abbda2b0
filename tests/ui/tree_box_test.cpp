// Tree boxes: item indexes, adding, clearing and the selection with its cause.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "ui/operations.h"
#include "ui/tree_box_control.h"
#include "ui_test_support.h"

namespace quorvel {
namespace {

using testing::DropWindow;
using testing::SmallForm;
using testing::WaitUntilActive;

class TreeBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = &ui::LoadStartWindow(
        SmallForm(R"({"name": "树型框1", "kind": "TreeBox", "left": 0, "top": 0, "width": 200, "height": 200,
                      "tabStop": true, "buttons": true, "lines": true, "rootLines": true},
                     {"name": "按钮1", "kind": "Button", "left": 210, "top": 0, "width": 60, "height": 24,
                      "tabStop": true, "caption": "x"})"),
        {});
    WaitUntilActive(*window_);
    tree_ = &window_->Get<ui::TreeBox>("树型框1");
    tree_->onSelectionChanged = [this](int cause) { causes_.push_back(cause); };
  }
  void TearDown() override { DropWindow(*window_); }

  // A(0) with A1, A2; B(3) with B1, B2.
  void AddTwoByTwo() {
    const int a = ui::AddTreeItem(*tree_, std::nullopt, "A");
    ui::AddTreeItem(*tree_, a, "A1");
    ui::AddTreeItem(*tree_, a, "A2");
    const int b = ui::AddTreeItem(*tree_, std::nullopt, "B");
    ui::AddTreeItem(*tree_, b, "B1");
    ui::AddTreeItem(*tree_, b, "B2");
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < ui::GetTreeItemCount(*tree_); ++i) texts.push_back(ui::GetTreeItemText(*tree_, i));
    return texts;
  }
  QRect ItemRect(int index) const {
    auto* control = static_cast<ui::TreeBoxControl*>(tree_);
    return control->Tree()->visualItemRect(control->Item(index));
  }

  ui::Window* window_ = nullptr;
  ui::TreeBox* tree_ = nullptr;
  std::vector<int> causes_;
};

TEST_F(TreeBoxTest, IndexesCountEveryItemBeforeItsChildren) {
  AddTwoByTwo();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"A", "A1", "A2", "B", "B1", "B2"}));
  EXPECT_EQ(ui::GetTreeItemText(*tree_, 3), "B");
  EXPECT_EQ(tree_->ItemParent(4), 3);
  EXPECT_EQ(tree_->ItemParent(3), -1);
  // A child of A lands after A's last child and shifts B and its children.
  EXPECT_EQ(ui::AddTreeItem(*tree_, 0, "A3"), 3);
  EXPECT_EQ(ui::GetTreeItemText(*tree_, 4), "B");
  // A grandchild under A1.
  EXPECT_EQ(ui::AddTreeItem(*tree_, 1, "A1a"), 2);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"A", "A1", "A1a", "A2", "A3", "B", "B1", "B2"}));
}

TEST_F(TreeBoxTest, IndexesThatNameNoItem) {
  AddTwoByTwo();
  for (const int index : {-1, -7, 6, 100}) EXPECT_EQ(ui::GetTreeItemText(*tree_, index), "") << index;
  // A parent beyond the last item, or a negative one, adds a top-level item at the end.
  EXPECT_EQ(ui::AddTreeItem(*tree_, 6, "C"), 6);
  EXPECT_EQ(ui::AddTreeItem(*tree_, -2, "D"), 7);
  EXPECT_EQ(tree_->ItemParent(6), -1);
  EXPECT_EQ(tree_->ItemParent(7), -1);
}

TEST_F(TreeBoxTest, ImageNumbersAndTheirDefaults) {
  struct Case {
    std::optional<int> image, selected;
    int wantImage, wantSelected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, 0, 0}, {1, std::nullopt, 1, 1}, {1, 2, 1, 2},
      {-3, std::nullopt, 0, 0},           {2, -1, 2, 2},           {-1, -5, 0, 0},
  };
  for (const Case& c : cases) {
    const int index = ui::AddTreeItem(*tree_, std::nullopt, "x", c.image, c.selected);
    EXPECT_EQ(tree_->ItemImage(index), c.wantImage) << index;
    EXPECT_EQ(tree_->ItemSelectedImage(index), c.wantSelected) << index;
  }
}

TEST_F(TreeBoxTest, SelectionChangesReportTheirCause) {
  AddTwoByTwo();
  EXPECT_EQ(tree_->SelectedIndex(), -1);  // adding selects nothing
  tree_->SelectItem(4);
  EXPECT_EQ(tree_->SelectedIndex(), 4);
  EXPECT_TRUE(tree_->ItemExpanded(3));
  tree_->SelectItem(4);  // no change, no event
  ui::SetUnitFocus(*tree_);
  testing::PressKey(Qt::Key_Down);
  EXPECT_EQ(tree_->SelectedIndex(), 5);
  auto* widget = static_cast<ui::TreeBoxControl*>(tree_)->Tree();
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, ItemRect(3).center());
  EXPECT_EQ(tree_->SelectedIndex(), 3);
  // Ctrl+click on the selected item keeps it selected.
  QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::ControlModifier, ItemRect(3).center());
  EXPECT_EQ(tree_->SelectedIndex(), 3);
  EXPECT_EQ(causes_, (std::vector<int>{1, 0, 1}));
}

// Qt would clear the selection for both; the tree keeps its selected item.
TEST_F(TreeBoxTest, TheUserCannotTakeTheSelectionAway) {
  enum class Input { ClickBesideTheItems, CtrlSpace };
  for (const Input input : {Input::ClickBesideTheItems, Input::CtrlSpace}) {
    ui::ClearTree(*tree_);
    AddTwoByTwo();
    tree_->SelectItem(3);
    causes_.clear();
    ui::SetUnitFocus(*tree_);
    auto* widget = static_cast<ui::TreeBoxControl*>(tree_)->Tree();
    if (input == Input::ClickBesideTheItems) {
      QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, QPoint(20, ItemRect(3).bottom() + 40));
    } else {
      QTest::keyClick(widget, Qt::Key_Space, Qt::ControlModifier);
    }
    EXPECT_EQ(tree_->SelectedIndex(), 3) << static_cast<int>(input);
    EXPECT_TRUE(causes_.empty()) << static_cast<int>(input);
  }
}

TEST_F(TreeBoxTest, ClearingASelectedTreeReportsNoChange) {
  AddTwoByTwo();
  tree_->SelectItem(1);
  causes_.clear();
  ui::ClearTree(*tree_);
  EXPECT_EQ(ui::GetTreeItemCount(*tree_), 0);
  EXPECT_EQ(tree_->SelectedIndex(), -1);
  EXPECT_TRUE(causes_.empty());
  // A new list starts unselected and reports its first selection.
  ui::AddTreeItem(*tree_, std::nullopt, "C", 1, 2);
  EXPECT_EQ(tree_->SelectedIndex(), -1);
  tree_->SelectItem(0);
  EXPECT_EQ(causes_, (std::vector<int>{1}));
}

TEST_F(TreeBoxTest, CollapsingTheBranchOfTheSelectionSelectsItsTop) {
  AddTwoByTwo();
  tree_->SelectItem(5);
  static_cast<ui::TreeBoxControl*>(tree_)->Tree()->collapseItem(static_cast<ui::TreeBoxControl*>(tree_)->Item(3));
  EXPECT_EQ(tree_->SelectedIndex(), 3);
  EXPECT_EQ(causes_.size(), 2u);
}

TEST_F(TreeBoxTest, ItemsAreNotEditedInPlace) {
  AddTwoByTwo();
  ui::SetUnitFocus(*tree_);
  tree_->SelectItem(0);
  auto* widget = static_cast<ui::TreeBoxControl*>(tree_)->Tree();
  QTest::keyClick(widget, Qt::Key_F2);
  QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, ItemRect(0).center());
  EXPECT_EQ(widget->findChild<QLineEdit*>(), nullptr);
  EXPECT_EQ(ui::GetTreeItemText(*tree_, 0), "A");
}

}  // namespace
}  // namespace quorvel
