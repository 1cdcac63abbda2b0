/*
 * Cuts text in one pass into views of the caller's characters, which must outlive the result.
 */
#include "printer/print_lines.h"

namespace quorvel::printing {

std::vector<std::string_view> SplitPrintLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.push_back(text.substr(start, i - start));
    ++i;
    // Makes "a\n\nb" two lines, while "a\r\rb" gives three.
    if (i < text.size() && text[i] == '\n') ++i;
    start = i;
  }
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace quorvel::printing
