#include "ui/edit_box_control.h"

#include <QFocusEvent>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QValidator>
#include <algorithm>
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

// What the user's edit of one line may insert: the text before the first line break of
// what it brings (a paste, a drop), as a one-line box takes it. The inserted span is what
// lies between the common beginning and end of the texts before and after the edit, so
// line breaks that the program itself wrote into the box stay.
class FirstLineOfInsert final : public QValidator {
 public:
  FirstLineOfInsert(QLineEdit& box, const bool& programWriting)
      : QValidator(&box), programWriting_(programWriting), before_(box.text()) {
    connect(&box, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
  }

  State validate(QString& input, int& cursor) const override {
    if (programWriting_) return Acceptable;
    const qsizetype shorter = std::min(input.size(), before_.size());
    qsizetype start = 0;
    while (start < shorter && input[start] == before_[start]) ++start;
    qsizetype tail = 0;
    while (tail < shorter - start && input[input.size() - 1 - tail] == before_[before_.size() - 1 - tail]) ++tail;
    const qsizetype end = input.size() - tail;
    for (qsizetype i = start; i < end; ++i) {
      if (input[i] == u'\r' || input[i] == u'\n') {
        input.remove(i, end - i);
        cursor = static_cast<int>(i);
        break;
      }
    }
    return Acceptable;
  }

 private:
  const bool& programWriting_;
  QString before_;  // the box's text before the edit being validated
};

// A box of several lines; user input and queries on it see the control's latest text.
class PlainTextWidget final : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;
  // Called before the widget handles an event that reads or changes its content.
  std::function<void()> beforeContentEvent;

 protected:
  bool event(QEvent* event) override {
    PrepareFor(*event);
    return QPlainTextEdit::event(event);
  }
  bool viewportEvent(QEvent* event) override {
    PrepareFor(*event);
    return QPlainTextEdit::viewportEvent(event);
  }
  void focusInEvent(QFocusEvent* event) override {
    ShowSelection(*this, true);
    QPlainTextEdit::focusInEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    ShowSelection(*this, false);
    QPlainTextEdit::focusOutEvent(event);
  }

 private:
  void PrepareFor(const QEvent& event) {
    if (beforeContentEvent && TouchesContent(event.type())) beforeContentEvent();
  }
  static bool TouchesContent(QEvent::Type type) {
    switch (type) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::InputMethod:
      case QEvent::InputMethodQuery:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::FocusIn:
      case QEvent::DragEnter:
      case QEvent::Drop: return true;
      default: return false;
    }
  }
};

// A block's layout drops its shaped glyphs once its lines are laid out, unless told to keep
// them, and drawing then shapes the text again. The pane lays a new text out and draws it in
// the same paint, so the changed blocks keep theirs: each text is shaped once.
void KeepShapedGlyphs(const QTextDocument& document, int from, int charsAdded) {
  const QTextBlock last = document.findBlock(from + charsAdded);
  for (QTextBlock block = document.findBlock(from); block.isValid(); block = block.next()) {
    block.layout()->setCacheEnabled(true);
    if (block == last) break;
  }
}

}  // namespace

EditBoxControl::EditBoxControl(Window& owner, const ControlDescription& description, QWidget* client)
    : EditBox(&owner, description.name, UnitKind::EditBox, description.tag, description.tabStop,
              description.tabOrder, nullptr) {
  const QJsonObject& settings = description.settings;
  multiLine_ = settings.value("multiLine").toBool(false);
  readOnly_ = settings.value("readOnly").toBool(false);
  QWidget* widget = nullptr;
  if (multiLine_) {
    auto* pane = new PlainTextWidget(client);
    pane->beforeContentEvent = [this] { PushPendingText(); };
    lines_ = pane;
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
    // Announced before the document's layout hears of the change, so before any block of the
    // new text is laid out.
    QTextDocument* document = lines_->document();
    QObject::connect(document, &QTextDocument::contentsChange, lines_,
                     [document](int from, int, int charsAdded) { KeepShapedGlyphs(*document, from, charsAdded); });
    widget = lines_;
  } else {
    line_ = new LineEditWidget(client);
    line_->setMaxLength(std::numeric_limits<int>::max());
    line_->setReadOnly(readOnly_);
    line_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    line_->setValidator(new FirstLineOfInsert(*line_, writing_));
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
  if (lines_) {
    // A box of several lines is written a paragraph at a time; laying its whole document
    // out for every write would cost more than the writing. The widget gets the text once
    // control is back in the event loop, or earlier when anything looks at the widget.
    if (!textPending_) {
      textPending_ = true;
      QMetaObject::invokeMethod(lines_, [this] { PushPendingText(); }, Qt::QueuedConnection);
    }
  } else if (line_) {
    writing_ = true;
    line_->setText(GbkToQString(text));
    writing_ = false;
  }
  if (changed) FireEvent(*Owner(), onTextChanged);
}

void EditBoxControl::PushPendingText() const {
  if (!textPending_ || !lines_) return;
  textPending_ = false;
  QString shown = GbkToQString(written_);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  writing_ = true;
  lines_->setPlainText(shown);
  writing_ = false;
}

void EditBoxControl::OnWidgetTextChanged() {
  if (writing_) return;
  writtenValid_ = false;
  FireEvent(*Owner(), onTextChanged);
}

}  // namespace quorvel::ui
