#pragma once

// RC4, with which Jet hides its header fields and, when a database is encoded, its pages.

#include <cstdint>
#include <span>

namespace quorvel::jetformat {

// XORs `data` in place with the RC4 key stream of `key`; applying it twice restores the data.
void Rc4Apply(std::span<const std::uint8_t> key, std::span<std::uint8_t> data);

}  // namespace quorvel::jetformat
