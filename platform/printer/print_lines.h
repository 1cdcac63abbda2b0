#pragma once

#include <string_view>
#include <vector>

namespace quorvel::printing {

// Cuts a text into its printed lines. A line ends at a CR or an LF; an LF right after the
// character that ended a line belongs to the same break, so CR LF, CR and LF each end one
// line, LF LF ends one line too, and CR CR leaves an empty line between. The part after the
// last break is a line as well, so the empty text is one empty line.
// Works on GBK bytes: neither CR nor LF is ever a trail byte there.
std::vector<std::string_view> SplitPrintLines(std::string_view text);

}  // namespace quorvel::printing
