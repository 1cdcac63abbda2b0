#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/controls.h"
#include "ui/form_description.h"

class QLineEdit;
class QPlainTextEdit;

namespace quorvel::ui {

// 编辑框: a QLineEdit for one line, a QPlainTextEdit for several. The text round-trips
// byte for byte: what the program wrote is what it reads back until the user edits.
class EditBoxControl final : public EditBox {
 public:
  EditBoxControl(Window& owner, const ControlDescription& description, QWidget* client);

  GbkString Text() const override;
  void SetText(const GbkString& text) override;
  bool IsMultiLine() const override { return multiLine_; }
  bool IsReadOnly() const override { return readOnly_; }

 private:
  void OnWidgetTextChanged();
  QString DisplayedText() const;
  // Gives the widget of several lines the text last written, when it has not had it yet.
  void PushPendingText() const;
  void BringWidgetUpToDate() const override { PushPendingText(); }

  bool multiLine_ = false;
  bool readOnly_ = false;
  QPointer<QLineEdit> line_;
  QPointer<QPlainTextEdit> lines_;
  GbkString written_;         // the text the program last wrote
  bool writtenValid_ = true;  // false once the user has changed the content
  mutable bool textPending_ = false;  // written_ is not in the widget yet
  mutable bool writing_ = false;
};

}  // namespace quorvel::ui
