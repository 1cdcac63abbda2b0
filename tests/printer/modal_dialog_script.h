#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

class QFileDialog;
class QPrintDialog;

namespace quorvel::testing {

// Plays the user at the program's modal dialogs: each step waits for the active modal
// window to be of the step's kind, then acts on it.
class ModalDialogScript {
 public:
  template <typename T>
  void Then(std::function<void(T*)> act) {
    steps_.push_back([act](QWidget* w) -> bool {
      auto* dialog = qobject_cast<T*>(w);
      if (dialog == nullptr) return false;
      act(dialog);
      return true;
    });
  }

  void Start();
  bool Finished() const { return next_ == steps_.size(); }

 private:
  std::vector<std::function<bool(QWidget*)>> steps_;
  size_t next_ = 0;
  QTimer timer_;
};

// Types a path into the file dialog's name box and presses its accept button, later, from
// the dialog's own event loop.
void TypeFileName(QFileDialog* dialog, const QString& path);

// Fills Qt's print dialog as a user printing to a file would: the file's path, the number
// of copies and the collation, then presses its print button.
void PrintToFileInDialog(QPrintDialog* dialog, const QString& path, int copies = 1, bool collate = false);

}  // namespace quorvel::testing
