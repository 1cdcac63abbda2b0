/*
 * Sends each UTF-16 code unit of the decoded text as one click of an unknown key.
 */
#include "typing.h"

#include <QString>
#include <QTest>

namespace quorvel::testing {

void TypeText(QWidget* widget, const std::string& utf8) {
  for (const QChar ch : QString::fromStdString(utf8)) {
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
}

}  // namespace quorvel::testing
