#pragma once

// Which table and column names Jet accepts.

#include <string>

namespace quorvel::jet {

inline constexpr std::size_t kMaxNameChars = 64;

// An empty text when `name` is acceptable, else what is wrong with it.
std::string NameProblem(const std::u16string& name);
// Jet compares names without regard to the case of Latin letters.
std::u16string NameKey(const std::u16string& name);

}  // namespace quorvel::jet
