#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>

#include "ui/controls.h"
#include "ui/form_description.h"

namespace quorvel::ui {

// Opens a link target for the link box; true when it was opened. The desktop's URL
// handler by default; tests put their own in.
using LinkOpener = std::function<bool(const QUrl&)>;
void SetLinkOpener(LinkOpener opener);

inline const QColor kLinkColour(0, 0, 255);
inline const QColor kLinkHoverColour(10, 36, 106);
inline const QColor kLinkOpenedColour(128, 0, 0);

// One centred line on the button face; "&" is drawn as it is. Blue, dark blue while the
// mouse is over it, dark red once its target has been opened.
class LinkWidget final : public QWidget {
 public:
  explicit LinkWidget(QWidget* parent);
  QString caption;
  QString target;
  bool opened = false;
  QColor CurrentColour() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool hovered_ = false;
};

class HyperLinkerControl final : public HyperLinker {
 public:
  HyperLinkerControl(Window& owner, const ControlDescription& description, QWidget* client);
  void SetCaption(const GbkString& text) override;
  void SetLinkTarget(const GbkString& target) override;
  GbkString Caption() const override;
  GbkString LinkTarget() const override;
  LinkWidget* Link() const { return link_; }

 private:
  QPointer<LinkWidget> link_;
};

}  // namespace quorvel::ui
