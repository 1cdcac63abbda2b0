// The platform's own texts in Chinese once the program's look is applied.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <memory>

#include "message_box_recorder.h"
#include "runtime/message_box.h"
#include "ui/system_look.h"

namespace quorvel {
namespace {

// The button's text can be read only while the box is open, so the recorder's callback fetches it
// during ShowMessageBox. If no box or button is found, the string stays empty and the comparison
// fails.
TEST(PlatformTexts, AMessageBoxsButtonReadsQueDing) {
  ui::ApplyProgramLook();
  std::string button;
  testing::MessageBoxRecorder recorder([&](const testing::SeenMessageBox&) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box != nullptr && box->button(QMessageBox::Ok) != nullptr) {
      button = box->button(QMessageBox::Ok)->text().toStdString();
    }
  });
  ShowMessageBox(Gbk("请输入药名！"), 0);
  EXPECT_EQ(button, "确定");
}

// Looks for the absence of the English entries, so the exact Chinese wording is fixed for the
// first entry alone.
TEST(PlatformTexts, AnEditBoxsMenuOffersChineseEntries) {
  ui::ApplyProgramLook();
  QLineEdit box;
  const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
  std::vector<std::string> entries;
  for (const QAction* action : menu->actions()) {
    // Separators are actions too but carry no entry of their own, so they are left out of the
    // count.
    if (!action->isSeparator()) entries.push_back(action->text().toStdString());
  }
  ASSERT_GE(entries.size(), 4u);
  for (const char* english : {"&Undo", "Cu&t", "&Copy", "&Paste"}) {
    EXPECT_EQ(std::count(entries.begin(), entries.end(), english), 0) << english;
  }
  // Searching backwards from position 0 tests only the beginning, so the entry may go on with a
  // shortcut after the word.
  EXPECT_EQ(entries[0].rfind("撤消", 0), 0u) << entries[0];
}

}  // namespace
}  // namespace quorvel
