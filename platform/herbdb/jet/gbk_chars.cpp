#include "herbdb/jet/gbk_chars.h"

namespace quorvel::herbdb {

namespace {

unsigned Byte(std::string_view text, std::size_t pos) { return static_cast<unsigned char>(text[pos]); }

bool IsTrailByte(unsigned b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE); }

// Byte-wise order of two characters that differ.
int CompareChars(std::uint32_t a, std::size_t aLength, std::uint32_t b, std::size_t bLength) {
  const std::size_t common = aLength < bLength ? aLength : bLength;
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned ab = (a >> (8 * (aLength - 1 - i))) & 0xFF;
    const unsigned bb = (b >> (8 * (bLength - 1 - i))) & 0xFF;
    if (ab != bb) return ab < bb ? -1 : 1;
  }
  if (aLength == bLength) return 0;
  return aLength < bLength ? -1 : 1;
}

}  // namespace

GbkChar GbkCharAt(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return {};
  const unsigned b0 = Byte(text, pos);
  const std::size_t rest = text.size() - pos;
  if (b0 >= 0x81 && b0 <= 0xFE && rest >= 2) {
    const unsigned b1 = Byte(text, pos + 1);
    if (IsTrailByte(b1)) return {(b0 << 8) | b1, 2};
    if (b1 >= 0x30 && b1 <= 0x39 && rest >= 4) {
      const unsigned b2 = Byte(text, pos + 2);
      const unsigned b3 = Byte(text, pos + 3);
      if (b2 >= 0x81 && b2 <= 0xFE && b3 >= 0x30 && b3 <= 0x39) {
        return {(b0 << 24) | (b1 << 16) | (b2 << 8) | b3, 4};
      }
    }
  }
  return {b0, 1};
}

std::uint32_t FoldCase(std::uint32_t code) {
  if (code >= 'A' && code <= 'Z') return code + ('a' - 'A');
  if (code >= 0xA3C1 && code <= 0xA3DA) return code + 0x20;  // Ａ-Ｚ
  if (code >= 0xA6A1 && code <= 0xA6B8) return code + 0x20;  // Greek
  if (code >= 0xA7A1 && code <= 0xA7C1) return code + 0x30;  // Cyrillic
  return code;
}

bool IsNameStart(const GbkChar& c) {
  if (c.length == 0) return false;
  if (c.length > 1 || c.code >= 0x80) return true;
  return (c.code >= 'A' && c.code <= 'Z') || (c.code >= 'a' && c.code <= 'z') || c.code == '_';
}

bool IsNamePart(const GbkChar& c) { return IsNameStart(c) || (c.length == 1 && c.code >= '0' && c.code <= '9'); }

bool TextEqualsIgnoringCase(std::string_view a, std::string_view b) {
  // Folding keeps every character's length, so texts of different lengths differ.
  if (a.size() != b.size()) return false;
  std::size_t pos = 0;
  while (pos < a.size()) {
    if (a[pos] == b[pos] && static_cast<unsigned char>(a[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const GbkChar ca = GbkCharAt(a, pos);
    const GbkChar cb = GbkCharAt(b, pos);
    if (ca.length != cb.length || FoldCase(ca.code) != FoldCase(cb.code)) return false;
    pos += ca.length;
  }
  return true;
}

int CompareTextIgnoringCase(std::string_view a, std::string_view b) {
  std::size_t pa = 0;
  std::size_t pb = 0;
  while (pa < a.size() && pb < b.size()) {
    const GbkChar ca = GbkCharAt(a, pa);
    const GbkChar cb = GbkCharAt(b, pb);
    const std::uint32_t fa = FoldCase(ca.code);
    const std::uint32_t fb = FoldCase(cb.code);
    if (fa != fb || ca.length != cb.length) return CompareChars(fa, ca.length, fb, cb.length);
    pa += ca.length;
    pb += cb.length;
  }
  if (pa < a.size()) return 1;
  if (pb < b.size()) return -1;
  return 0;
}

}  // namespace quorvel::herbdb
