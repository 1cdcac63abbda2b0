#include "herbdb/jet/gbk_chars.h"

#include <string.h>

namespace quorvel::herbdb {

namespace {

using Bytes16 = unsigned char __attribute__((vector_size(16)));

Bytes16 Repeated(char c) {
  Bytes16 v;
  for (int i = 0; i < 16; ++i) v[i] = static_cast<unsigned char>(c);
  return v;
}

// The first place from `from` where `needle` stands in `text`; null when there is none.
// Sixteen places are tried at a time for the needle's first and last byte, and only where
// both stand are the bytes between compared; the rest of the text, shorter than a block,
// goes to memmem.
const char* FindBytes(std::string_view text, std::size_t from, std::string_view needle) {
  const char* const p = text.data();
  const std::size_t n = text.size();
  const std::size_t m = needle.size();
  std::size_t i = from;
  if (m >= 2) {
    const Bytes16 first = Repeated(needle.front());
    const Bytes16 last = Repeated(needle.back());
    for (; i + m - 1 + 16 <= n; i += 16) {
      Bytes16 a;
      Bytes16 b;
      memcpy(&a, p + i, 16);
      memcpy(&b, p + i + m - 1, 16);
      const auto both = (a == first) & (b == last);  // non-zero in each place where both stand
      std::uint64_t halves[2];
      memcpy(halves, &both, 16);
      if ((halves[0] | halves[1]) == 0) continue;
      for (std::size_t k = 0; k < 16; ++k) {
        if (both[k] != 0 && memcmp(p + i + k + 1, needle.data() + 1, m - 2) == 0) return p + i + k;
      }
    }
  }
  return static_cast<const char*>(memmem(p + i, n - i, needle.data(), m));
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

bool ContainsAtCharStart(std::string_view text, std::string_view chars) {
  if (chars.empty()) return true;
  std::size_t charStart = 0;  // walks on to the first character start at or after a find
  std::size_t from = 0;
  while (from + chars.size() <= text.size()) {
    const char* found = FindBytes(text, from, chars);
    if (found == nullptr) return false;
    const auto at = static_cast<std::size_t>(found - text.data());
    while (charStart < at) charStart += GbkCharAt(text, charStart).length;
    if (charStart == at) return true;
    // Every place before the next character start lies inside a character.
    from = charStart;
  }
  return false;
}

}  // namespace quorvel::herbdb
