#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "ui/controls.h"
#include "ui/form_description.h"

namespace quorvel::ui {

// Parts laid out from the left: each part's right edge is the sum of the widths up to it,
// and a width of -1 reaches the bar's right end. No size grip.
class StatusBarWidget final : public QWidget {
 public:
  explicit StatusBarWidget(QWidget* parent);
  std::vector<int> widths;
  // The right edge of each part in the bar.
  std::vector<int> PartRights() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class StatusBarControl final : public StatusBar {
 public:
  StatusBarControl(Window& owner, const ControlDescription& description, QWidget* client);
  int PartCount() const override;
  int PartWidth(int part) const override;
  void SetPartWidth(int part, int width) override;
  StatusBarWidget* Bar() const { return bar_; }

  // Along the bottom of the client area, across its width, at the platform's height.
  void Dock(int clientWidth, int clientHeight);
  int PlatformHeight() const;

 private:
  QPointer<StatusBarWidget> bar_;
};

}  // namespace quorvel::ui
