#pragma once

// Text as Jet stores it, turned into the program's GBK: Jet 4 holds UCS-2, plain or
// "compressed" (one byte a character while the high bytes are zero); Jet 3 holds code-page
// bytes, which on a Chinese system are GBK whatever code page the header names. Characters
// GBK lacks become their GB18030 sequences, so every text keeps all it holds.

#include <cstddef>
#include <cstdint>

#include "text/gbk.h"

namespace quorvel::herbdb {

GbkString DecodeJetText(const std::uint8_t* data, std::size_t length, bool jet4);

}  // namespace quorvel::herbdb
