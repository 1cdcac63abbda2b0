#include "herbdb/jet/jet_text.h"

#include <cstring>

#include <QByteArray>
#include <QStringEncoder>
#include <QStringView>

#include "jetformat/byte_order.h"
#include "jetformat/jet_format.h"

namespace quorvel::herbdb {

using namespace jetformat;

JetTextDecoder::JetTextDecoder(bool jet4)
    : jet4_(jet4), encoder_(std::make_unique<QStringEncoder>("GB18030", QStringConverter::Flag::Stateless)) {}

JetTextDecoder::~JetTextDecoder() = default;

GbkString JetTextDecoder::Decode(const std::uint8_t* data, std::size_t length) {
  if (!jet4_) return GbkString(reinterpret_cast<const char*>(data), length);
  units_.clear();
  if (length >= sizeof kCompressedTextMarker &&
      std::memcmp(data, kCompressedTextMarker, sizeof kCompressedTextMarker) == 0) {
    bool compressed = true;
    std::size_t i = sizeof kCompressedTextMarker;
    while (i < length) {
      if (data[i] == 0) {
        compressed = !compressed;
        ++i;
      } else if (compressed) {
        units_.push_back(static_cast<char16_t>(data[i]));
        ++i;
      } else if (i + 1 < length) {
        units_.push_back(static_cast<char16_t>(GetU16(data + i)));
        i += 2;
      } else {
        break;
      }
    }
  } else {
    for (std::size_t i = 0; i + 1 < length; i += 2) {
      units_.push_back(static_cast<char16_t>(GetU16(data + i)));
    }
  }
  bool ascii = true;
  for (const char16_t u : units_) {
    if (u >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) return GbkString(units_.begin(), units_.end());
  const QByteArray bytes = encoder_->encode(QStringView(units_.data(), static_cast<qsizetype>(units_.size())));
  return GbkString(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace quorvel::herbdb
