#include "herbdb/jet/gbk_chars.h"

#include <string.h>

#include "herbdb/jet/case_folding.h"

namespace quorvel::herbdb {

namespace {

unsigned Byte(std::string_view text, std::size_t pos) { return static_cast<unsigned char>(text[pos]); }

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

void AppendChar(std::string& out, const GbkChar& c) {
  for (std::size_t i = c.length; i > 0; --i) out.push_back(static_cast<char>(c.code >> (8 * (i - 1))));
}

bool IsNameStart(const GbkChar& c) {
  if (c.length == 0) return false;
  if (c.length > 1 || c.code >= 0x80) return true;
  return (c.code >= 'A' && c.code <= 'Z') || (c.code >= 'a' && c.code <= 'z') || c.code == '_';
}

bool IsNamePart(const GbkChar& c) { return IsNameStart(c) || (c.length == 1 && c.code >= '0' && c.code <= '9'); }

int CompareTextIgnoringCase(std::string_view a, std::string_view b) {
  std::size_t pa = 0;
  std::size_t pb = 0;
  while (pa < a.size() && pb < b.size()) {
    // Equal ASCII bytes at character starts are equal characters.
    if (a[pa] == b[pb] && Byte(a, pa) < 0x80) {
      ++pa;
      ++pb;
      continue;
    }
    const GbkChar ca = GbkCharAt(a, pa);
    const GbkChar cb = GbkCharAt(b, pb);
    pa += ca.length;
    pb += cb.length;
    if (ca.code == cb.code && ca.length == cb.length) continue;
    const GbkChar fa = FoldCase(ca);
    const GbkChar fb = FoldCase(cb);
    if (fa.code != fb.code || fa.length != fb.length) return CompareChars(fa.code, fa.length, fb.code, fb.length);
  }
  if (pa < a.size()) return 1;
  if (pb < b.size()) return -1;
  return 0;
}

bool TextEqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a == b || CompareTextIgnoringCase(a, b) == 0;
}

bool ContainsAtCharStart(std::string_view text, std::string_view chars) {
  if (chars.empty()) return true;
  std::size_t charStart = 0;  // walks on to the first character start at or after a find
  std::size_t from = 0;
  while (from + chars.size() <= text.size()) {
    const void* found = memmem(text.data() + from, text.size() - from, chars.data(), chars.size());
    if (found == nullptr) return false;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    while (charStart < at) charStart += Byte(text, charStart) < 0x80 ? 1 : GbkCharAt(text, charStart).length;
    if (charStart == at) return true;
    // Every place before the next character start lies inside a character.
    from = charStart;
  }
  return false;
}

}  // namespace quorvel::herbdb
