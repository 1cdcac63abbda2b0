/*
 * Wraps a pointer and a length it does not own, so the bytes must outlive the reader. Each numeric
 * read takes an offset from the start of the range and is checked by Require before memory is
 * touched; there is no cursor, so reads may come in any order.
 */
#pragma once

// Little-endian reads from a byte range that throw JetError instead of reading past it.

#include <cstdint>
#include <cstring>

#include "herbdb/jet/jet_error.h"
#include "jetformat/byte_order.h"

namespace quorvel::herbdb {

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::size_t Size() const { return size_; }
  const std::uint8_t* Data() const { return data_; }

  void Require(std::size_t offset, std::size_t length) const {
    // Compares the length with what is left, because offset + length could wrap: in a 10-byte
    // block, offset 8 with length 4 throws since 4 > 2. The first test keeps the subtraction from
    // wrapping.
    if (offset > size_ || length > size_ - offset) throw JetError("read beyond the end of a block");
  }
  std::uint8_t U8(std::size_t offset) const {
    Require(offset, 1);
    return data_[offset];
  }
  std::uint16_t U16(std::size_t offset) const {
    Require(offset, 2);
    return jetformat::GetU16(data_ + offset);
  }
  std::uint32_t U24(std::size_t offset) const {
    Require(offset, 3);
    return jetformat::GetU24(data_ + offset);
  }
  std::uint32_t U32(std::size_t offset) const {
    Require(offset, 4);
    return jetformat::GetU32(data_ + offset);
  }
  std::uint64_t U64(std::size_t offset) const {
    return static_cast<std::uint64_t>(U32(offset)) | (static_cast<std::uint64_t>(U32(offset + 4)) << 32);
  }
  float F32(std::size_t offset) const {
    const std::uint32_t bits = U32(offset);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  double F64(std::size_t offset) const {
    const std::uint64_t bits = U64(offset);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace quorvel::herbdb
