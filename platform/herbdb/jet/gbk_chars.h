#pragma once

// Character-wise work on GBK (GB18030) text: a character is 1, 2 or 4 bytes, and the second
// byte of a two-byte character may look like ASCII ('[', ']', '_', letters), so patterns
// and names must be walked by character, never by byte.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorvel::herbdb {

// The bytes of one character packed big-endian, with its byte length.
struct GbkChar {
  std::uint32_t code = 0;
  std::size_t length = 0;
};

// The character that starts at `pos` (length 0 at the end). Bytes that do not form a
// character are taken one by one.
GbkChar GbkCharAt(std::string_view text, std::size_t pos);

// The same character with letter case removed, as the general sort order compares:
// ASCII, full-width Latin, Greek and Cyrillic capitals become small letters.
std::uint32_t FoldCase(std::uint32_t code);

// Starts a bare name: a letter, '_' or any character outside ASCII.
bool IsNameStart(const GbkChar& c);
// Continues a bare name: those, and digits.
bool IsNamePart(const GbkChar& c);

// Text comparisons that ignore letter case; blanks count.
bool TextEqualsIgnoringCase(std::string_view a, std::string_view b);
int CompareTextIgnoringCase(std::string_view a, std::string_view b);

}  // namespace quorvel::herbdb
