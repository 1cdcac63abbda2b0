/*
 * Stores and loads numbers byte by byte, so neither the machine's byte order nor the pointer's
 * alignment matters. Nothing checks bounds: the caller must provide as many bytes as the number
 * takes.
 */
#pragma once

// Little-endian stores and loads: every multi-byte number in a Jet file is little-endian.

#include <cstdint>
#include <cstring>

namespace quorvel::jetformat {

inline void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

// The top byte of v is dropped: 0x01020304 is stored as 04 03 02.
inline void PutU24(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
}

inline void PutU32(std::uint8_t* p, std::uint32_t v) {
  PutU16(p, static_cast<std::uint16_t>(v));
  PutU16(p + 2, static_cast<std::uint16_t>(v >> 16));
}

inline void PutDouble(std::uint8_t* p, double v) {
  std::uint64_t bits;
  // Copies the bit pattern unconverted, as integer shifts need it.
  std::memcpy(&bits, &v, sizeof bits);
  PutU32(p, static_cast<std::uint32_t>(bits));
  PutU32(p + 4, static_cast<std::uint32_t>(bits >> 32));
}

inline std::uint16_t GetU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline std::uint32_t GetU24(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(GetU16(p)) | (static_cast<std::uint32_t>(p[2]) << 16);
}

inline std::uint32_t GetU32(const std::uint8_t* p) {
  // Widened before the shift, since a 16-bit value would promote to signed int.
  return static_cast<std::uint32_t>(GetU16(p)) | (static_cast<std::uint32_t>(GetU16(p + 2)) << 16);
}

}  // namespace quorvel::jetformat
