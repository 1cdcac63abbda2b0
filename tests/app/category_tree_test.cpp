/*
 * Checks how the category tree is filled from drug_lb and drug_zb. Generated or sample data goes
 * into an AppFixture, whose start-up fills the tree, and the result is compared as an indented
 * text outline or item by item. The recorded message boxes tell a quiet fill from a failed
 * connection and from a failed table.
 */
#include <gtest/gtest.h>

#include <QMessageBox>

#include "app_fixture.h"
#include "category_tree.h"
#include "sample_herbs.h"
#include "text/gbk.h"
#include "ui/operations.h"

namespace quorvel::testing {
namespace {

// drug_lb with `count` categories 类1 … 类N; each category k gets medicines 药k-1, 药k-2.
HerbData Categories(int count) {
  HerbData data;
  for (int k = 1; k <= count; ++k) data.categories.push_back("类" + std::to_string(k));
  for (int k = 1; k <= count; ++k) {
    for (int m = 1; m <= 2; ++m) {
      data.herbs.push_back({"药" + std::to_string(k) + "-" + std::to_string(m), "类" + std::to_string(k), {}});
    }
  }
  return data;
}

// Builds the expected outline on its own, without looking at the tree: count 1 gives 类1 followed
// by 药1-1 and 药1-2, each indented by two blanks, and count 0 gives an empty string.
std::string Outline(int count) {
  std::string outline;
  for (int k = 1; k <= count; ++k) {
    if (!outline.empty()) outline += "\n";
    const std::string n = std::to_string(k);
    outline += "类" + n + "\n  药" + n + "-1\n  药" + n + "-2";
  }
  return outline;
}

TEST(CategoryTree, EveryCategoryHoldsExactlyItsOwnMedicines) {
  // Zero covers the empty table. Each count gets a fresh fixture, so no tree carries over to the
  // next one.
  for (int count : {0, 1, 5, 11, 12, 15}) {
    AppFixture app(Categories(count));
    EXPECT_EQ(app.TreeOutline(app.Form().树型框1), Outline(count)) << count << " categories";
    EXPECT_TRUE(app.Boxes().Seen().empty());
  }
}

TEST(CategoryTree, ImagesAndNothingExpandedOrSelectedAndEverythingClosed) {
  AppFixture app(SmallHerbData());
  const ui::TreeBox& tree = app.Form().树型框1;
  // Three categories and seven medicines, the repeated 麻黄 row counted twice.
  ASSERT_EQ(tree.Count(), 10);
  for (int i = 0; i < tree.Count(); ++i) {
    const bool category = tree.ItemParent(i) < 0;
    EXPECT_EQ(tree.ItemImage(i), category ? ui::kImageCategory : ui::kImageMedicine) << i;
    EXPECT_EQ(tree.ItemSelectedImage(i), category ? ui::kImageCategory : ui::kImageSelectedMedicine) << i;
    EXPECT_FALSE(tree.ItemExpanded(i)) << i;
  }
  EXPECT_EQ(tree.SelectedIndex(), -1);
  // Filling must not leave the shared connection or record set open.
  EXPECT_FALSE(app.Form().数据库连接1.IsOpen());
  EXPECT_FALSE(app.Form().记录集1.IsOpen());
}

TEST(CategoryTree, UncategorisedMedicinesAppearNowhereAndEmptyOrRepeatedNamesAreCategories) {
  HerbData data = Categories(2);
  // The first two medicines name no listed category, so they must not appear; the third belongs to
  // a category added below.
  data.herbs.push_back({"无类药", "", {}});
  data.herbs.push_back({"别类药", "不存在的类", {}});
  data.herbs.push_back({"引'号药", "引'号类", {}});
  data.categories.push_back("类1");       // a second row of one name
  data.categories.push_back("引'号类");   // a quote in the name
  AppFixture app(data);
  // The second 类1 row yields a second node with the same two medicines, since rows are not merged
  // by name.
  EXPECT_EQ(app.TreeOutline(app.Form().树型框1),
            Outline(2) + "\n类1\n  药1-1\n  药1-2\n引'号类\n  引'号药");

  data.categories.push_back("");  // an empty name is a category like any other
  app.RewriteHerbDatabase(data);
  // Emptying the tree first makes the next outline show the refill alone.
  ui::ClearTree(app.Form().树型框1);
  FillCategoryTree(app.Form().数据库连接1, app.Form().记录集1, app.Form().树型框1);
  // The empty category prints as a blank line with 无类药 below it. 别类药 still stays out, because its
  // category has no row.
  EXPECT_EQ(app.TreeOutline(app.Form().树型框1),
            Outline(2) + "\n类1\n  药1-1\n  药1-2\n引'号类\n  引'号药\n\n  无类药");
  EXPECT_TRUE(app.Boxes().Seen().empty());
}

TEST(CategoryTree, MissingDatabaseShowsOneBoxAndLeavesTheTreeEmpty) {
  AppFixture app(SmallHerbData(), /*withHerbDatabase=*/false);
  EXPECT_EQ(app.Form().树型框1.Count(), 0);
  ASSERT_EQ(app.Boxes().Seen().size(), 1u);
  EXPECT_EQ(app.Boxes().Seen()[0].text, "不能连接数据库！");
  EXPECT_EQ(app.Boxes().Seen()[0].title, "信息：");
  EXPECT_EQ(app.Boxes().Seen()[0].icon, QMessageBox::Critical);
}

TEST(CategoryTree, MissingCategoryTableShowsTheDatabaseErrorAndNoCategory) {
  HerbData data = SmallHerbData();
  data.withCategoryTable = false;
  AppFixture app(data);
  EXPECT_EQ(app.Form().树型框1.Count(), 0);
  ASSERT_EQ(app.Boxes().Seen().size(), 1u);
  // No icon marks an error reported by the database; a failed connection shows the critical icon
  // instead.
  EXPECT_EQ(app.Boxes().Seen()[0].icon, QMessageBox::NoIcon);
  EXPECT_EQ(app.Boxes().Seen()[0].title, "信息：");
}

}  // namespace
}  // namespace quorvel::testing
