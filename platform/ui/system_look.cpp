/*
 * Sets the look of the whole program and gives controls their palette, pictures and colours.
 * ApplyProgramLook needs an existing QApplication, as it queries the font database; the other
 * functions work on what they are given.
 */
#include "ui/system_look.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include <QJsonArray>
#include <QString>
#include <QWidget>

#include "ui/classic_style.h"
#include "ui/platform_translations.h"

namespace quorvel::ui {

QPalette WindowPalette() {
  // Qt derives the remaining shades, such as those for raised and sunken edges, from this one
  // colour.
  QPalette palette(kButtonFace);
  palette.setColor(QPalette::Window, kButtonFace);
  palette.setColor(QPalette::WindowText, Qt::black);
  palette.setColor(QPalette::ButtonText, Qt::black);
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  palette.setColor(QPalette::Highlight, QColor(10, 36, 106));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  return palette;
}

QPixmap LoadPicture(const std::string& path) {
  if (path.empty()) return {};
  return QPixmap(QString::fromStdString(path));
}

QColor ColourSetting(const QJsonObject& settings, const char* key, const QColor& fallback) {
  const QJsonArray rgb = settings.value(key).toArray();
  // A missing key reads as an empty array and gives the fallback, as does [255, 0]. An entry that
  // is not a number counts as 0.
  if (rgb.size() != 3) return fallback;
  return QColor(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt());
}

void ShowSelection(QWidget& widget, bool show) {
  QPalette palette = widget.palette();
  // The highlight comes from the parent, because an earlier hide has overwritten the widget's own
  // with its ground colour.
  const QPalette window = widget.parentWidget() ? widget.parentWidget()->palette() : WindowPalette();
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    if (show) {
      palette.setColor(group, QPalette::Highlight, window.color(QPalette::Active, QPalette::Highlight));
      palette.setColor(group, QPalette::HighlightedText, window.color(QPalette::Active, QPalette::HighlightedText));
    } else {
      palette.setColor(group, QPalette::Highlight, palette.color(group, QPalette::Base));
      palette.setColor(group, QPalette::HighlightedText, palette.color(group, QPalette::Text));
    }
  }
  widget.setPalette(palette);
}

void ApplyProgramLook() {
  InstallPlatformTranslations();
  // QApplication takes ownership of the style.
  QApplication::setStyle(new ClassicStyle);
  const QString cjk = QStringLiteral("WenQuanYi Micro Hei");
  if (QFontDatabase::families().contains(cjk)) QApplication::setFont(QFont(cjk, 9));
}

}  // namespace quorvel::ui
