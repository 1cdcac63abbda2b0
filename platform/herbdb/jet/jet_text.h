#pragma once

// Text as Jet stores it, turned into the program's GBK: Jet 4 holds UCS-2, plain or
// "compressed" (one byte a character while the high bytes are zero); Jet 3 holds code-page
// bytes, which on a Chinese system are GBK whatever code page the header names.

#include <cstdint>
#include <memory>

#include "text/gbk.h"

class QStringEncoder;

namespace quorvel::herbdb {

class JetTextDecoder {
 public:
  explicit JetTextDecoder(bool jet4);
  ~JetTextDecoder();
  JetTextDecoder(const JetTextDecoder&) = delete;
  JetTextDecoder& operator=(const JetTextDecoder&) = delete;

  GbkString Decode(const std::uint8_t* data, std::size_t length);

 private:
  bool jet4_;
  std::u16string units_;
  std::unique_ptr<QStringEncoder> encoder_;
};

}  // namespace quorvel::herbdb
