#pragma once

// Page 0 of a Jet 4 file: engine name, version, code page, sort order, creation date and
// the database password, with bytes 0x18 to 0x97 masked by RC4 as Jet does it.

#include <cstdint>
#include <string>

#include "jetformat/jet_format.h"

namespace quorvel::jet {

inline constexpr std::size_t kMaxPasswordChars = jetformat::kJet4PasswordBytes / 2;

// `password` in UTF-16, at most 20 units (empty for none); `creationDate` positive, in days
// since 1899-12-30.
void WriteHeaderPage(std::uint8_t* page, const std::u16string& password, double creationDate);

}  // namespace quorvel::jet
