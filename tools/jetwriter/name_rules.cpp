/*
 * Checks names against Jet's rules and builds the key under which names differing only in Latin
 * letter case are equal.
 */
#include "name_rules.h"

namespace quorvel::jet {

std::string NameProblem(const std::u16string& name) {
  if (name.empty()) return "empty name";
  // Counts UTF-16 units, so a character outside the basic plane takes two.
  if (name.size() > kMaxNameChars) return "name longer than 64 characters";
  if (name.front() == u' ') return "name starts with a blank";
  for (const char16_t c : name) {
    if (c < 0x20) return "name holds a control character";
    if (c == u'.' || c == u'!' || c == u'`' || c == u'[' || c == u']') return "name holds one of . ! ` [ ]";
  }
  return {};
}

std::u16string NameKey(const std::u16string& name) {
  std::u16string key = name;
  for (char16_t& c : key) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return key;
}

}  // namespace quorvel::jet
