#pragma once

// RC4, which Jet uses to mask part of the header page.

#include <cstdint>
#include <span>

namespace quorvel::jet {

// XORs `data` with the RC4 keystream of `key`; applying it twice restores the data.
void Rc4Apply(std::span<const std::uint8_t> key, std::span<std::uint8_t> data);

}  // namespace quorvel::jet
