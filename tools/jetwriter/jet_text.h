#pragma once

// Text as Jet 4 stores it: UTF-16LE, or "compressed Unicode" (FF FE, then one byte a
// character) for short Latin-1 texts in columns that allow it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::jet {

// Throws std::invalid_argument for bytes that are not UTF-8.
std::u16string Utf8ToUtf16(std::string_view utf8);

// Longest text that may be compressed, in characters.
inline constexpr std::size_t kMaxCompressedChars = 1024;

// The stored bytes of `text`. `compressible`: the column allows compressed Unicode.
// Throws std::invalid_argument for a text starting with U+FEFF, which would read back as
// the compression marker.
std::vector<std::uint8_t> EncodeJetText(const std::u16string& text, bool compressible);

}  // namespace quorvel::jet
