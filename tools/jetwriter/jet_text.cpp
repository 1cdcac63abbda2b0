/*
 * Converts UTF-8 input to UTF-16 and UTF-16 to the bytes stored in the database. Decoding is
 * strict and throws on the first malformed sequence; encoding picks the one-byte form only where
 * the column allows it and the text qualifies.
 */
#include "jet_text.h"

#include <iterator>
#include <stdexcept>

#include "jetformat/jet_format.h"

namespace quorvel::jet {

namespace {

[[noreturn]] void ThrowNotUtf8() { throw std::invalid_argument("text is not valid UTF-8"); }

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // UTF-16 never needs more units than UTF-8 has bytes, so the string does not grow beyond this.
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int extra;
    char32_t cp;
    // The smallest code point that needs this many bytes. It exposes overlong forms: C0 80 decodes
    // to 0, which is below 0x80.
    char32_t min;
    if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
      ThrowNotUtf8();
    }
    // i + extra is the last byte of the sequence and must exist before the loop reads it; E2 82 at
    // the end of the text fails here.
    if (i + extra >= utf8.size()) ThrowNotUtf8();
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) ThrowNotUtf8();
      cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ThrowNotUtf8();
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 after the subtraction, whose upper bits 0x3D give D83D and whose
      // lower ten bits 0x200 give DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += extra + 1;
  }
  return out;
}

namespace {

bool FitsCompressed(const std::u16string& text) {
  // Two characters take four bytes either way, as the marker alone needs two; the short form saves
  // space only from three characters on.
  if (text.size() <= 2 || text.size() > kMaxCompressedChars) return false;
  for (const char16_t c : text) {
    // One character above 0xFF, or a NUL, sends the whole text to the UTF-16 form.
    if (c == 0 || c > 0xFF) return false;
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeJetText(const std::u16string& text, bool compressible) {
  if (!text.empty() && text.front() == u'\uFEFF') {
    throw std::invalid_argument("a text may not start with U+FEFF");
  }
  std::vector<std::uint8_t> out;
  if (compressible && FitsCompressed(text)) {
    out.reserve(text.size() + sizeof jetformat::kCompressedTextMarker);
    out.assign(std::begin(jetformat::kCompressedTextMarker), std::end(jetformat::kCompressedTextMarker));
    for (const char16_t c : text) out.push_back(static_cast<std::uint8_t>(c));
    return out;
  }
  out.resize(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    out[2 * i] = static_cast<std::uint8_t>(text[i]);
    out[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
  }
  return out;
}

}  // namespace quorvel::jet
