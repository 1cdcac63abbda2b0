/*
 * Builds edited copies of GBK texts byte by byte and leaves the input texts unchanged.
 */
#include "text/text_operations.h"

#include <string>

namespace quorvel {

GbkString ReplaceTextSpan(const GbkString& text, int start, int length,
                          const std::optional<GbkString>& replacement) {
  const auto size = static_cast<long long>(text.size());
  long long from = start < 1 ? 0 : static_cast<long long>(start) - 1;
  if (from > size) from = size;
  long long count = length < 0 ? 0 : length;
  // Compared with the rest rather than by adding to `from`: for "abcdef", start 5, length 9,
  // `from` is 4 and the count drops from 9 to 2, leaving "abcd" plus any replacement.
  if (count > size - from) count = size - from;
  GbkString result = text.substr(0, static_cast<size_t>(from));
  if (replacement) result += *replacement;
  result += text.substr(static_cast<size_t>(from + count));
  return result;
}

GbkString ValueToText(std::int64_t value) { return std::to_string(value); }

GbkString DoubleSingleQuotes(const GbkString& text) {
  GbkString result;
  result.reserve(text.size() + 8);
  for (char c : text) {
    result += c;
    if (c == '\'') result += '\'';
  }
  return result;
}

}  // namespace quorvel
