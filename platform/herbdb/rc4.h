#pragma once

// RC4, with which Jet hides its header fields and, when a database is encoded, its pages.

#include <cstddef>
#include <cstdint>

namespace quorvel::herbdb {

// XORs `data` in place with the RC4 key stream of `key`; the same call decodes.
void Rc4Apply(const std::uint8_t* key, std::size_t keyLength, std::uint8_t* data, std::size_t length);

}  // namespace quorvel::herbdb
