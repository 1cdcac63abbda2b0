#pragma once

#include <QFontMetricsF>
#include <QString>

namespace quorvel::ui {

// The part of a one-line text, centred in a box, that reaches into the box: what a box
// draws instead of the whole text, which may be far wider than the box.
struct CentredLine {
  QString shown;    // the characters that reach into the box; the whole text when it fits
  qreal left = 0;   // where `shown` begins, from the box's left edge (negative when cut)
  qreal width = 0;  // how wide `shown` is drawn
};

// Measures the text a piece at a time, so that no single layout spans more than a piece,
// and keeps the pieces that reach into the box of `width`. Every kind of white space
// counts as a blank: the text is drawn on one line.
CentredLine CentreLine(QString text, const QFontMetricsF& metrics, qreal width);

}  // namespace quorvel::ui
