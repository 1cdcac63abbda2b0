#include "printer/printer_font.h"

#include <QApplication>
#include <QScreen>

namespace quorvel::printing {

QFont PrinterFont() {
  QFont font = QApplication::font();
  // A font sized in screen pixels would shrink to a speck at the printer's resolution.
  if (font.pointSizeF() <= 0 && font.pixelSize() > 0) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
    font.setPointSizeF(font.pixelSize() * 72.0 / dpi);
  }
#ifdef Q_OS_LINUX
  font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), font.family()});
#endif
  return font;
}

}  // namespace quorvel::printing
