#pragma once

#include <QFont>

namespace quorvel::printing {

// The font printed text is drawn in: the application's default GUI font at its screen point
// size. On Linux its family is WenQuanYi Micro Hei, whose glyphs cover the Chinese texts and
// whose PDF text maps back to the right characters.
QFont PrinterFont();

}  // namespace quorvel::printing
