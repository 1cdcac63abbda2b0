#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace quorvel::printing {

// The small window shown while a job prints: job name, destination, copies printed and the
// current page, with a button that cancels the job. It has no close box and ignores
// attempts to close it; only its owner hides it. It is modal to the whole program and
// holds the keyboard focus on its button, so Space or Enter cancels too.
class ProgressWindow : public QWidget {
 public:
  ProgressWindow(const QString& jobName, const QString& destination, int copiesPrinted, int pageNumber);

  void SetPageNumber(int pageNumber);
  // Centres the window on its screen, shows it above `owner` (the window printed from, if
  // any) and makes it the active window.
  void ShowCentred(QWidget* owner);

  // Runs when "中止打印" is clicked.
  std::function<void()> onCancel;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* pageNumber_;
  QPushButton* cancelButton_;
};

}  // namespace quorvel::printing
