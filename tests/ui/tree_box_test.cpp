// Tree boxes: item indexes, adding, clearing and the selection with its cause.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <functional>

#include "ui/operations.h"
#include "ui/tree_box_control.h"
#include "ui_test_support.h"

namespace quorvel {
namespace {

using testing::DropWindow;
using testing::SmallForm;
using testing::WaitUntilActive;

// Drives a tree box through the ui operations, the keyboard and the mouse, and checks item
// indexes, images, selection and reported causes. SetUp loads a form with a tree and a button and
// records the cause of each selection change in causes_; tests that care only about later events
// clear that list first. Most tests start from the same six items, A and B with two children each.
// An item is addressed by its current position in the tree, so adding one can shift the indexes
// behind it.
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
  // Reads the items by index from 0 up, so the result shows the index order whether or not the
  // branches are open.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < ui::GetTreeItemCount(*tree_); ++i) texts.push_back(ui::GetTreeItemText(*tree_, i));
    return texts;
  }
  // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and not
  // to the tree widget. The item must not be hidden in a collapsed branch, as it has no rectangle
  // there.
  QRect ItemRect(int index) const {
    auto* control = static_cast<ui::TreeBoxControl*>(tree_);
    return control->Tree()->visualItemRect(control->Item(index));
  }

  ui::Window* window_ = nullptr;
  ui::TreeBox* tree_ = nullptr;
  // One entry per reported change, in order. In the tests below a key press gives 0, while
  // SelectItem and a mouse click give 1.
  std::vector<int> causes_;
};

// An index is a position and no lasting handle: B moves from 3 to 4 when A3 is added, so an index
// taken before an insertion may name another item afterwards.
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

// Items added under parents anywhere in the tree, at three levels, against a plain model
// of the tree walked in pre-order.
TEST_F(TreeBoxTest, IndexesFollowThePreOrderWalkWhateverTheOrderOfAdding) {
  struct Node {
    std::string text;
    std::vector<int> children;  // into nodes
  };
  std::vector<Node> nodes;
  std::vector<int> roots;
  // Returns node numbers in pre-order, so order[i] is the node the tree should show at index i.
  const auto walk = [&] {
    std::vector<int> order;
    const std::function<void(int)> visit = [&](int n) {
      order.push_back(n);
      for (const int child : nodes[n].children) visit(child);
    };
    for (const int root : roots) visit(root);
    return order;
  };
  // The fixed seed and the wrapping unsigned arithmetic give the same sequence on every run, so a
  // failure can be repeated. The low eight bits are dropped because they repeat after short
  // periods in a generator of this kind.
  unsigned seed = 7;
  const auto next = [&seed](int below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<unsigned>(below));
  };
  // The seed runs on into the second round, which therefore builds a different tree and also shows
  // that clearing leaves no old indexes behind.
  for (int round = 0; round < 2; ++round) {
    ui::ClearTree(*tree_);
    nodes.clear();
    roots.clear();
    for (int added = 0; added < 200; ++added) {
      // Taken before the new node is linked in, because the parent index passed to the tree refers
      // to the tree as it is before the insertion.
      const std::vector<int> before = walk();
      // Mostly under an item of the first two levels; now and then a parent that names none.
      std::optional<int> parent;
      // Picks one of the existing items; a draw of 0 from next(8), or an empty tree, leaves the
      // parent unset and so asks for a top-level item.
      if (!before.empty() && next(8) != 0) parent = next(static_cast<int>(before.size()));
      // With 10 items this yields 10, 11 or 12, none of which exists, and the model then puts the
      // node among the roots.
      if (next(20) == 0) parent = static_cast<int>(before.size()) + next(3);
      const bool underItem = parent && *parent < static_cast<int>(before.size());
      nodes.push_back({"i" + std::to_string(added), {}});
      // The node number is fixed by the order of adding, while the node's tree index may shift
      // with later insertions.
      const int node = static_cast<int>(nodes.size()) - 1;
      (underItem ? nodes[before[*parent]].children : roots).push_back(node);
      const std::vector<int> after = walk();
      // The new node has just been linked in, so the search finds it, and its place in the walk is
      // the index AddTreeItem must return.
      const int expected = static_cast<int>(std::find(after.begin(), after.end(), node) - after.begin());
      // Stops at the first mismatch, since model and tree would no longer agree on what later
      // parent indexes mean.
      ASSERT_EQ(ui::AddTreeItem(*tree_, parent, nodes[node].text), expected) << "round " << round << ", item " << added;
    }
    const std::vector<int> order = walk();
    ASSERT_EQ(ui::GetTreeItemCount(*tree_), static_cast<int>(order.size()));
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
      EXPECT_EQ(ui::GetTreeItemText(*tree_, i), nodes[order[i]].text) << i;
      const int parentIndex = tree_->ItemParent(i);
      // ItemParent returns a tree index, which has to go through order to become a node number
      // before the model's children can be looked up.
      if (parentIndex >= 0) {
        const std::vector<int>& siblings = nodes[order[parentIndex]].children;
        EXPECT_NE(std::find(siblings.begin(), siblings.end(), order[i]), siblings.end()) << i;
      } else {
        EXPECT_NE(std::find(roots.begin(), roots.end(), order[i]), roots.end()) << i;
      }
    }
  }
}

TEST_F(TreeBoxTest, IndexesThatNameNoItem) {
  AddTwoByTwo();
  // The six items have the indexes 0 to 5, so 6 is the first one past the end.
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
  // A missing or negative image becomes 0, and a missing or negative selected image takes over the
  // resulting image: {2, -1} gives 2 and 2, {-1, -5} gives 0 and 0.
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
  // Index 4 is B1, so its parent B at 3 has to be opened for the selection to be visible; the
  // later click on B leaves B1 and B2 in place.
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
  // The entries come from SelectItem(4), the Down key and the click on B. The repeated SelectItem
  // and the Ctrl+click add none.
  EXPECT_EQ(causes_, (std::vector<int>{1, 0, 1}));
}

// Qt makes the first item current when the tree gets the focus, and its Down would step
// on to the second.
TEST_F(TreeBoxTest, TheFirstDownOrSpaceInATreeWithoutASelectionSelectsTheFirstItem) {
  // The first key of a pair moves the focus from the button to the tree, the second is pressed
  // there. With two tab stops on the form, Tab and Backtab both lead to the tree.
  const std::pair<Qt::Key, Qt::Key> cases[] = {{Qt::Key_Tab, Qt::Key_Down}, {Qt::Key_Backtab, Qt::Key_Down},
                                               {Qt::Key_Tab, Qt::Key_Space}};
  for (const auto& [onto, key] : cases) {
    ui::ClearTree(*tree_);
    AddTwoByTwo();
    causes_.clear();
    ui::SetUnitFocus(window_->Get<ui::Button>("按钮1"));
    testing::PressKey(onto, onto == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    ASSERT_TRUE(tree_->HasFocus());
    testing::PressKey(key);
    EXPECT_EQ(tree_->SelectedIndex(), 0) << key;
    testing::PressKey(Qt::Key_Down);  // then on as usual: B follows the collapsed A
    EXPECT_EQ(tree_->SelectedIndex(), 3) << key;
    // One event for the first key and one for the Down after it; getting the focus must not add a
    // third.
    EXPECT_EQ(causes_, (std::vector<int>{0, 0})) << key;
  }
}

// Qt would clear the selection for both; the tree keeps its selected item.
TEST_F(TreeBoxTest, TheUserCannotTakeTheSelectionAway) {
  enum class Input { ClickBesideTheItems, CtrlSpace };
  for (const Input input : {Input::ClickBesideTheItems, Input::CtrlSpace}) {
    ui::ClearTree(*tree_);
    AddTwoByTwo();
    tree_->SelectItem(3);
    // Drops the event of SelectItem(3), so that whatever is recorded from here on comes from the
    // user's input.
    causes_.clear();
    ui::SetUnitFocus(*tree_);
    auto* widget = static_cast<ui::TreeBoxControl*>(tree_)->Tree();
    if (input == Input::ClickBesideTheItems) {
      // B is the last visible row while its branch is closed, so a point 40 pixels below it hits
      // no item.
      QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, QPoint(20, ItemRect(3).bottom() + 40));
    } else {
      QTest::keyClick(widget, Qt::Key_Space, Qt::ControlModifier);
    }
    EXPECT_EQ(tree_->SelectedIndex(), 3) << static_cast<int>(input);
    EXPECT_TRUE(causes_.empty()) << static_cast<int>(input);
  }
}

// The selection falls back to -1 without an event, so a handler cannot learn from
// onSelectionChanged that the tree was cleared.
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
  // SelectItem(5) has opened B to show B2; on a closed branch this call would change nothing and
  // the test would prove nothing.
  static_cast<ui::TreeBoxControl*>(tree_)->Tree()->collapseItem(static_cast<ui::TreeBoxControl*>(tree_)->Item(3));
  EXPECT_EQ(tree_->SelectedIndex(), 3);
  // The first event is from SelectItem(5), the second from the collapse; only their number is
  // checked, not their causes.
  EXPECT_EQ(causes_.size(), 2u);
}

TEST_F(TreeBoxTest, ItemsAreNotEditedInPlace) {
  AddTwoByTwo();
  ui::SetUnitFocus(*tree_);
  tree_->SelectItem(0);
  auto* widget = static_cast<ui::TreeBoxControl*>(tree_)->Tree();
  // F2 and a double click are usual ways to start editing in Qt's item views, and the editor for a
  // text would be a QLineEdit inside the tree.
  QTest::keyClick(widget, Qt::Key_F2);
  QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, ItemRect(0).center());
  EXPECT_EQ(widget->findChild<QLineEdit*>(), nullptr);
  EXPECT_EQ(ui::GetTreeItemText(*tree_, 0), "A");
}

}  // namespace
}  // namespace quorvel
