#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace quorvel::testing {

// A message box as the user saw it, texts in UTF-8.
struct SeenMessageBox {
  std::string title;
  std::string text;
  int icon = 0;  // QMessageBox::Icon
};

// Watches for the program's message boxes while it lives: records each one and closes it
// with its OK button, as a user would. `beforeClose` runs while the box is still open.
class MessageBoxRecorder : public QObject {
 public:
  explicit MessageBoxRecorder(std::function<void(const SeenMessageBox&)> beforeClose = {});

  const std::vector<SeenMessageBox>& Seen() const { return seen_; }
  void SetBeforeClose(std::function<void(const SeenMessageBox&)> beforeClose) { beforeClose_ = std::move(beforeClose); }
  void Clear() { seen_.clear(); }

 private:
  void Poll();

  QTimer timer_;
  std::vector<SeenMessageBox> seen_;
  std::function<void(const SeenMessageBox&)> beforeClose_;
};

}  // namespace quorvel::testing
