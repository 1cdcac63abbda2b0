#include "ui/centred_line.h"

#include <algorithm>
#include <vector>

namespace quorvel::ui {

namespace {

constexpr qsizetype kPieceLength = 256;

// The end of the piece that begins at `start`, moved on past what must stay with the
// character before it: the second half of a surrogate pair, a combining mark.
qsizetype PieceEnd(const QString& text, qsizetype start) {
  qsizetype end = std::min(text.size(), start + kPieceLength);
  while (end < text.size() && (text[end].isLowSurrogate() || text[end].isMark())) ++end;
  return end;
}

struct Piece {
  qsizetype start;
  qsizetype end;
  qreal left;  // from the text's beginning
  qreal width;
};

}  // namespace

CentredLine CentreLine(QString text, const QFontMetricsF& metrics, qreal width) {
  for (QChar& c : text) {
    if (c.isSpace()) c = u' ';
  }
  std::vector<Piece> pieces;
  qreal total = 0;
  for (qsizetype start = 0; start < text.size();) {
    const qsizetype end = PieceEnd(text, start);
    const qreal pieceWidth = metrics.horizontalAdvance(text.mid(start, end - start));
    pieces.push_back({start, end, total, pieceWidth});
    total += pieceWidth;
    start = end;
  }
  const qreal origin = (width - total) / 2;
  const auto reachesIn = [&](const Piece& piece) {
    return origin + piece.left + piece.width > 0 && origin + piece.left < width;
  };
  const auto first = std::find_if(pieces.begin(), pieces.end(), reachesIn);
  if (first == pieces.end()) return {{}, origin, 0};
  const auto last = std::find_if(pieces.rbegin(), pieces.rend(), reachesIn);
  return {text.mid(first->start, last->end - first->start), origin + first->left,
          last->left + last->width - first->left};
}

}  // namespace quorvel::ui
