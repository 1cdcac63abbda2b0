#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "ui/centred_line.h"
#include "ui/controls.h"
#include "ui/form_description.h"

namespace quorvel::ui {

inline const QColor kLinkColour(0, 0, 255);
inline const QColor kLinkHoverColour(10, 36, 106);
inline const QColor kLinkOpenedColour(128, 0, 0);

// One centred line on the button face, its caption or, without one, its target; "&" is
// drawn as it is. Blue, dark blue while the mouse is over it, dark red once its target has
// been opened. The box moves often and its text may be far wider than the box: it keeps
// the part that it shows, drawn once, and a move or a repaint only copies that picture.
class LinkWidget final : public QWidget {
 public:
  explicit LinkWidget(QWidget* parent);
  const QString& Caption() const { return caption_; }
  const QString& Target() const { return target_; }
  void SetCaption(const QString& caption);
  void SetTarget(const QString& target);
  // An e-mail link opens "mailto:" and its target, which is the address.
  void SetMailLink(bool mail) { mailLink_ = mail; }
  QString OpeningText() const;
  QColor CurrentColour() const;
  // From a click until the desktop has answered whether it opened the link.
  bool IsOpening() const { return openings_ > 0; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void TextChanged();
  void Redraw();

  QString caption_;
  QString target_;
  bool mailLink_ = false;
  bool opened_ = false;
  bool hovered_ = false;
  int openings_ = 0;
  // Measured when it is next drawn, after whatever changed the text, the font or the width.
  CentredLine line_;
  bool lineStale_ = true;
  QPixmap drawn_;  // the box as it shows now; null when it must be drawn again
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
