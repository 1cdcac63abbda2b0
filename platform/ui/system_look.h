#pragma once

// Colours and pictures shared by the controls.

#include <QColor>
#include <QJsonObject>
#include <QPalette>
#include <QPixmap>
#include <string>

namespace quorvel::ui {

// The system's button face, the ground of the window, the pictures and the bars.
inline const QColor kButtonFace(212, 208, 200);

// The window's palette: button face ground, black text, white boxes.
QPalette WindowPalette();

// A picture from the program's resources; a missing one is a null pixmap, which draws
// nothing.
QPixmap LoadPicture(const std::string& path);

// An [r, g, b] setting of a control's description.
QColor ColourSetting(const QJsonObject& settings, const char* key, const QColor& fallback);

// Hides or shows a widget's selection by drawing the highlight as the plain ground, so
// that a selection is invisible while the control does not have the focus.
void ShowSelection(QWidget& widget, bool show);

// The program-wide look the pictures are drawn for: the classic style, a default font with
// every CJK glyph when it is installed, and the platform's own texts in Chinese.
void ApplyProgramLook();

}  // namespace quorvel::ui
