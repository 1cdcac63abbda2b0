#include "herbdb/jet/gbk_chars.h"

#include <string.h>

namespace quorvel::herbdb {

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
    const void* found = memmem(text.data() + from, text.size() - from, chars.data(), chars.size());
    if (found == nullptr) return false;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    while (charStart < at) charStart += GbkCharAt(text, charStart).length;
    if (charStart == at) return true;
    // Every place before the next character start lies inside a character.
    from = charStart;
  }
  return false;
}

}  // namespace quorvel::herbdb
