#include "ui/tree_box_control.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ui/system_look.h"
#include "ui/window_state.h"

namespace quorvel::ui {

namespace {

constexpr int kImageRole = Qt::UserRole;
constexpr int kSelectedImageRole = Qt::UserRole + 1;
const QSize kImageSize(14, 13);

// An item that knows how many items lie below it, so that the index of a new child (its
// parent's index plus the parent's items so far) costs no walk.
class TreeItem final : public QTreeWidgetItem {
 public:
  using QTreeWidgetItem::QTreeWidgetItem;
  int descendants = 0;
};

// Restores the cause when the input that set it has been handled.
class CauseScope {
 public:
  CauseScope(int& cause, int value) : cause_(cause), saved_(cause) { cause_ = value; }
  ~CauseScope() { cause_ = saved_; }
  CauseScope(const CauseScope&) = delete;
  CauseScope& operator=(const CauseScope&) = delete;

 private:
  int& cause_;
  int saved_;
};

}  // namespace

TreeWidget::TreeWidget(QWidget* parent, bool buttons, bool lines)
    : QTreeWidget(parent), buttons_(buttons), lines_(lines) {
  setColumnCount(1);
  setHeaderHidden(true);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setIconSize(kImageSize);
  setFocusPolicy(Qt::StrongFocus);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setTextElideMode(Qt::ElideNone);
  setAllColumnsShowFocus(false);
}

QItemSelectionModel::SelectionFlags TreeWidget::selectionCommand(const QModelIndex& index,
                                                                 const QEvent* event) const {
  // The user moves the selection but never takes it away: Qt would clear it for a click
  // beside the items, and deselect the item for Ctrl with a click or Space.
  const QItemSelectionModel::SelectionFlags command = QTreeWidget::selectionCommand(index, event);
  if (!index.isValid() || command.testFlag(QItemSelectionModel::Deselect)) return QItemSelectionModel::NoUpdate;
  return command;
}

void TreeWidget::mousePressEvent(QMouseEvent* event) {
  CauseScope scope(cause, 1);
  QTreeWidget::mousePressEvent(event);
}

void TreeWidget::mouseReleaseEvent(QMouseEvent* event) {
  CauseScope scope(cause, 1);
  QTreeWidget::mouseReleaseEvent(event);
}

void TreeWidget::mouseMoveEvent(QMouseEvent* event) {
  // Dragging over the items does not move the selection.
  if (event->buttons() != Qt::NoButton) return;
  QTreeWidget::mouseMoveEvent(event);
}

void TreeWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  CauseScope scope(cause, 1);
  QTreeWidget::mouseDoubleClickEvent(event);
}

void TreeWidget::keyPressEvent(QKeyEvent* event) {
  CauseScope scope(cause, 0);
  // In a tree without a selection the first Down or Space selects the first item. Qt
  // would step on from the item it made current when the tree got the focus, skipping it.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Space) && selectedItems().isEmpty() &&
      topLevelItemCount() > 0) {
    setCurrentItem(topLevelItem(0));
    event->accept();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void TreeWidget::focusInEvent(QFocusEvent* event) {
  ShowSelection(*this, true);
  QTreeWidget::focusInEvent(event);
}

void TreeWidget::focusOutEvent(QFocusEvent* event) {
  ShowSelection(*this, false);
  QTreeWidget::focusOutEvent(event);
}

void TreeWidget::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
  if (!buttons_ && !lines_) return;
  QTreeWidget::drawBranches(painter, rect, index);
}

TreeBoxControl::TreeBoxControl(Window& owner, const ControlDescription& description, QWidget* client)
    : TreeBox(&owner, description.name, UnitKind::TreeBox, description.tag, description.tabStop,
              description.tabOrder, nullptr) {
  const QJsonObject& settings = description.settings;
  const bool buttons = settings.value("buttons").toBool(false);
  const bool lines = settings.value("lines").toBool(false);
  tree_ = new TreeWidget(client, buttons, lines);
  tree_->setRootIsDecorated(settings.value("rootLines").toBool(false));
  tree_->setItemsExpandable(buttons || lines || settings.value("rootLines").toBool(false));
  for (const QJsonValue& path : settings.value("images").toArray()) {
    images_.push_back(LoadPicture(path.toString().toStdString()));
  }
  ShowSelection(*tree_, false);
  QObject::connect(tree_, &QTreeWidget::itemSelectionChanged, tree_, [this] { OnSelectionChanged(); });
  QObject::connect(tree_, &QTreeWidget::itemCollapsed, tree_, [this](QTreeWidgetItem* item) { OnCollapsed(item); });
  SetWidget(tree_);
}

QIcon TreeBoxControl::IconFor(int image, int selectedImage) {
  if (images_.empty()) return {};
  // One shared icon for each pair of pictures, however many items show it.
  const auto cached = icons_.find({image, selectedImage});
  if (cached != icons_.end()) return cached->second;
  const auto pictureOf = [this](int number) {
    if (number >= 0 && number < static_cast<int>(images_.size()) && !images_[number].isNull()) return images_[number];
    QPixmap blank(kImageSize);
    blank.fill(Qt::transparent);
    return blank;
  };
  QIcon icon;
  icon.addPixmap(pictureOf(image), QIcon::Normal);
  icon.addPixmap(pictureOf(selectedImage), QIcon::Selected);
  icons_.emplace(std::pair(image, selectedImage), icon);
  return icon;
}

void TreeBoxControl::Clear() {
  RequireLoaded();
  const bool blocked = tree_->blockSignals(true);
  tree_->clear();
  tree_->blockSignals(blocked);
  order_.clear();
  selected_ = nullptr;
}

int TreeBoxControl::Add(std::optional<int> parent, const GbkString& text, int image, int selectedImage) {
  RequireLoaded();
  // The item is complete before it joins the tree, so the view hears of it once.
  auto* item = new TreeItem;
  item->setText(0, GbkToQString(text));
  item->setData(0, kImageRole, image);
  item->setData(0, kSelectedImageRole, selectedImage);
  item->setIcon(0, IconFor(image, selectedImage));
  auto* parentItem = static_cast<TreeItem*>(parent ? Item(*parent) : nullptr);
  int index = 0;
  if (parentItem != nullptr) {
    index = *parent + 1 + parentItem->descendants;
    parentItem->addChild(item);
    for (QTreeWidgetItem* up = parentItem; up != nullptr; up = up->parent()) ++static_cast<TreeItem*>(up)->descendants;
  } else {
    index = static_cast<int>(order_.size());
    tree_->addTopLevelItem(item);
  }
  // Only the items after the new one move: in a fill, those are the few parents still
  // waiting for their children.
  order_.insert(order_.begin() + index, item);
  return index;
}

int TreeBoxControl::Count() const {
  RequireLoaded();
  return static_cast<int>(order_.size());
}

QTreeWidgetItem* TreeBoxControl::Item(int index) const {
  if (index < 0 || index >= static_cast<int>(order_.size())) return nullptr;
  return order_[index];
}

int TreeBoxControl::IndexOf(const QTreeWidgetItem* item) const {
  if (item == nullptr) return -1;
  const auto it = std::find(order_.begin(), order_.end(), item);
  return it == order_.end() ? -1 : static_cast<int>(it - order_.begin());
}

GbkString TreeBoxControl::ItemText(int index) const {
  RequireLoaded();
  const QTreeWidgetItem* item = Item(index);
  return item ? QStringToGbk(item->text(0)) : GbkString{};
}

int TreeBoxControl::ItemImage(int index) const {
  RequireLoaded();
  const QTreeWidgetItem* item = Item(index);
  return item ? item->data(0, kImageRole).toInt() : -1;
}

int TreeBoxControl::ItemSelectedImage(int index) const {
  RequireLoaded();
  const QTreeWidgetItem* item = Item(index);
  return item ? item->data(0, kSelectedImageRole).toInt() : -1;
}

int TreeBoxControl::ItemParent(int index) const {
  RequireLoaded();
  const QTreeWidgetItem* item = Item(index);
  return item ? IndexOf(item->parent()) : -1;
}

bool TreeBoxControl::ItemExpanded(int index) const {
  RequireLoaded();
  const QTreeWidgetItem* item = Item(index);
  return item && item->isExpanded();
}

int TreeBoxControl::SelectedIndex() const {
  RequireLoaded();
  return IndexOf(selected_);
}

void TreeBoxControl::SelectItem(int index) {
  RequireLoaded();
  QTreeWidgetItem* item = Item(index);
  if (item == nullptr) return;
  for (QTreeWidgetItem* up = item->parent(); up != nullptr; up = up->parent()) up->setExpanded(true);
  CauseScope scope(tree_->cause, 1);
  tree_->setCurrentItem(item);
  tree_->scrollToItem(item);
}

void TreeBoxControl::OnSelectionChanged() {
  const QList<QTreeWidgetItem*> selection = tree_->selectedItems();
  QTreeWidgetItem* now = selection.isEmpty() ? nullptr : selection.front();
  if (now == selected_) return;
  selected_ = now;
  FireEvent(*Owner(), onSelectionChanged, tree_->cause);
}

void TreeBoxControl::OnCollapsed(QTreeWidgetItem* item) {
  // A selection inside a collapsed branch moves up to the collapsed item.
  for (QTreeWidgetItem* up = selected_ ? selected_->parent() : nullptr; up != nullptr; up = up->parent()) {
    if (up == item) {
      tree_->setCurrentItem(item);
      return;
    }
  }
}

}  // namespace quorvel::ui
