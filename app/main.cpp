#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStyleFactory>

#include "start_program.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // The classic look the pictures are drawn for, and a font with every CJK glyph.
  if (QStyle* classic = QStyleFactory::create(QStringLiteral("Windows"))) QApplication::setStyle(classic);
  const QString cjk = QStringLiteral("WenQuanYi Micro Hei");
  if (QFontDatabase::families().contains(cjk)) QApplication::setFont(QFont(cjk, 9));
  return quorvel::StartProgram();
}
