#pragma once

// Character-wise work on GBK (GB18030) text: a character is 1, 2 or 4 bytes, and the second
// byte of a two-byte character may look like ASCII ('[', ']', '_', letters), so patterns
// and names must be walked by character, never by byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel::herbdb {

// The bytes of one character packed big-endian, with its byte length.
struct GbkChar {
  std::uint32_t code = 0;
  std::size_t length = 0;
};

// Whether the byte can end a two-byte character.
inline bool IsTrailByte(unsigned b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE); }

// The character that starts at `pos` (length 0 at the end). Bytes that do not form a
// character are taken one by one. Inline: every walk over text steps with it.
inline GbkChar GbkCharAt(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return {};
  const auto byte = [&](std::size_t i) -> unsigned { return static_cast<unsigned char>(text[i]); };
  const unsigned b0 = byte(pos);
  const std::size_t rest = text.size() - pos;
  if (b0 >= 0x81 && b0 <= 0xFE && rest >= 2) {
    const unsigned b1 = byte(pos + 1);
    if (IsTrailByte(b1)) return {(b0 << 8) | b1, 2};
    if (b1 >= 0x30 && b1 <= 0x39 && rest >= 4) {
      const unsigned b2 = byte(pos + 2);
      const unsigned b3 = byte(pos + 3);
      if (b2 >= 0x81 && b2 <= 0xFE && b3 >= 0x30 && b3 <= 0x39) {
        return {(b0 << 24) | (b1 << 16) | (b2 << 8) | b3, 4};
      }
    }
  }
  return {b0, 1};
}

// Appends the character's bytes.
void AppendChar(std::string& out, const GbkChar& c);

// Starts a bare name: a letter, '_' or any character outside ASCII.
bool IsNameStart(const GbkChar& c);
// Continues a bare name: those, and digits.
bool IsNamePart(const GbkChar& c);

// Text comparisons that ignore letter case, folding as case_folding.h does (and defined
// there, beside the tables); blanks count. The order is that of the folded bytes.
bool TextEqualsIgnoringCase(std::string_view a, std::string_view b);
int CompareTextIgnoringCase(std::string_view a, std::string_view b);

// Whether `chars`, whole characters, stand in `text` starting where one of its characters
// starts, never at a byte inside one.
bool ContainsAtCharStart(std::string_view text, std::string_view chars);

}  // namespace quorvel::herbdb
