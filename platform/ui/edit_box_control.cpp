#include "ui/edit_box_control.h"

#include <QFocusEvent>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <limits>

#include "ui/system_look.h"
#include "ui/window_state.h"

namespace quorvel::ui {

namespace {

// Keeps its selection while it does not have the focus, but does not show it.
class LineEditWidget final : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    ShowSelection(*this, true);
    // Tab-style reasons would select the whole text; the window's focus moves keep it.
    QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
    QLineEdit::focusInEvent(event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
                                ? &plain
                                : event);
  }
  void focusOutEvent(QFocusEvent*) override {
    ShowSelection(*this, false);
    // QLineEdit drops the selection on other reasons; this one keeps it.
    QFocusEvent keep(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QLineEdit::focusOutEvent(&keep);
  }
};

class PlainTextWidget final : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    ShowSelection(*this, true);
    QPlainTextEdit::focusInEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    ShowSelection(*this, false);
    QPlainTextEdit::focusOutEvent(event);
  }
};

}  // namespace

EditBoxControl::EditBoxControl(Window& owner, const ControlDescription& description, QWidget* client)
    : EditBox(&owner, description.name, UnitKind::EditBox, description.tag, description.tabStop,
              description.tabOrder, nullptr) {
  const QJsonObject& settings = description.settings;
  multiLine_ = settings.value("multiLine").toBool(false);
  readOnly_ = settings.value("readOnly").toBool(false);
  QWidget* widget = nullptr;
  if (multiLine_) {
    lines_ = new PlainTextWidget(client);
    lines_->setReadOnly(readOnly_);
    if (readOnly_) lines_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lines_->setLineWrapMode(settings.value("wrap").toBool(false) ? QPlainTextEdit::WidgetWidth
                                                                  : QPlainTextEdit::NoWrap);
    lines_->setVerticalScrollBarPolicy(settings.value("verticalScrollBar").toBool(false) ? Qt::ScrollBarAlwaysOn
                                                                                          : Qt::ScrollBarAlwaysOff);
    lines_->setHorizontalScrollBarPolicy(settings.value("horizontalScrollBar").toBool(false)
                                             ? Qt::ScrollBarAlwaysOn
                                             : Qt::ScrollBarAlwaysOff);
    lines_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    QObject::connect(lines_, &QPlainTextEdit::textChanged, lines_, [this] { OnWidgetTextChanged(); });
    widget = lines_;
  } else {
    line_ = new LineEditWidget(client);
    line_->setMaxLength(std::numeric_limits<int>::max());
    line_->setReadOnly(readOnly_);
    line_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QObject::connect(line_, &QLineEdit::textChanged, line_, [this] { OnWidgetTextChanged(); });
    widget = line_;
  }
  widget->setFocusPolicy(Qt::StrongFocus);
  QPalette palette = WindowPalette();
  const QColor text = ColourSetting(settings, "textColour", Qt::black);
  const QColor ground = ColourSetting(settings, "background", Qt::white);
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Text, text);
    palette.setColor(group, QPalette::Base, ground);
  }
  widget->setPalette(palette);
  ShowSelection(*widget, false);
  SetWidget(widget);
}

QString EditBoxControl::DisplayedText() const {
  if (line_) return line_->text();
  if (lines_) return lines_->toPlainText();
  return {};
}

GbkString EditBoxControl::Text() const {
  RequireLoaded();
  if (writtenValid_) return written_;
  GbkString text = QStringToGbk(DisplayedText());
  if (!multiLine_) return text;
  // A line break of the box is CR LF in its text.
  GbkString withCrLf;
  withCrLf.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') withCrLf += '\r';
    withCrLf += c;
  }
  return withCrLf;
}

void EditBoxControl::SetText(const GbkString& text) {
  RequireLoaded();
  const bool changed = Text() != text;
  written_ = text;
  writtenValid_ = true;
  QString shown = GbkToQString(text);
  writing_ = true;
  if (lines_) {
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines_->setPlainText(shown);
  } else if (line_) {
    line_->setText(shown);
  }
  writing_ = false;
  if (changed) FireEvent(*Owner(), onTextChanged);
}

void EditBoxControl::OnWidgetTextChanged() {
  if (writing_) return;
  writtenValid_ = false;
  FireEvent(*Owner(), onTextChanged);
}

}  // namespace quorvel::ui
