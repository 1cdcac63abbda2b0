/*
 * Builds a dialog of four caption and value rows above a cancel button and shows it centred on its
 * screen. The values are set in the constructor; afterwards only the page number changes, through
 * SetPageNumber. A click on the button is passed on to the onCancel callback, and the window does
 * not hide itself.
 */
#include "printer/progress_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace quorvel::printing {

ProgressWindow::ProgressWindow(const QString& jobName, const QString& destination, int copiesPrinted,
                               int pageNumber)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(QString::fromUtf8("正在进行打印，请稍候 ......"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  auto addRow = [&](int row, const char* caption, const QString& value) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
    auto* valueLabel = new QLabel(value, this);
    grid->addWidget(valueLabel, row, 1);
    return valueLabel;
  };
  addRow(0, "打印作业名：", jobName);
  addRow(1, "打印目的：", destination);
  addRow(2, "已打印份数：", QString::number(copiesPrinted));
  pageNumber_ = addRow(3, "当前页号：", QString::number(pageNumber));
  cancelButton_ = new QPushButton(QString::fromUtf8("中止打印"), this);
  cancelButton_->setAutoDefault(true);
  layout->addWidget(cancelButton_, 0, Qt::AlignHCenter);
  // Focus given to the window itself goes on to the button.
  setFocusProxy(cancelButton_);
  setWindowModality(Qt::ApplicationModal);
  QObject::connect(cancelButton_, &QPushButton::clicked, this, [this] {
    // Calling an empty std::function would throw, so a click without a callback does nothing.
    if (onCancel) onCancel();
  });
}

void ProgressWindow::SetPageNumber(int pageNumber) { pageNumber_->setText(QString::number(pageNumber)); }

void ProgressWindow::ShowCentred(QWidget* owner) {
  adjustSize();
  // A transient of the owner: window managers keep it above the owner, also when the
  // owner is activated.
  if (owner != nullptr && owner->windowHandle() != nullptr) {
    // windowHandle() is null until the native window exists; winId() creates it.
    winId();
    windowHandle()->setTransientParent(owner->windowHandle());
  }
  show();
  // After show(), when the frame around the window is known.
  if (QScreen* screen = this->screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    // move() places the corner of the frame, not of the content, so it takes the frame's top-left.
    move(frame.topLeft());
  }
  raise();
  activateWindow();
  cancelButton_->setFocus(Qt::ActiveWindowFocusReason);
}

// An ignored close event leaves the window open; hide() does not come through here.
void ProgressWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace quorvel::printing
