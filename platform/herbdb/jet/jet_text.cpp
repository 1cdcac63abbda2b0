#include "herbdb/jet/jet_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include "jetformat/byte_order.h"
#include "jetformat/jet_format.h"

namespace quorvel::herbdb {

using namespace jetformat;

namespace {

bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The GB18030 bytes of every UCS-2 code unit but the surrogates, as the general converter
// gives them: 1, 2 or 4 bytes. Built once, by converting all those units in one text and
// splitting the result by GB18030's rules.
class Gb18030Table {
 public:
  struct Sequence {
    char bytes[4];
    std::uint8_t length;
  };

  Gb18030Table() : sequences_(0x10000) {
    QString units;
    units.reserve(0x10000);
    for (char32_t u = 0; u < 0x10000; ++u) {
      if (!IsSurrogate(static_cast<char16_t>(u))) units.append(QChar(static_cast<char16_t>(u)));
    }
    QStringEncoder encoder("GB18030", QStringConverter::Flag::Stateless);
    if (!Split(encoder.encode(units))) {
      for (char32_t u = 0; u < 0x10000; ++u) {
        const auto unit = static_cast<char16_t>(u);
        if (!IsSurrogate(unit)) Set(unit, encoder.encode(QChar(unit)));
      }
    }
  }

  const Sequence& operator[](char16_t unit) const { return sequences_[unit]; }

 private:
  // One sequence a unit, in unit order; false when the bytes do not split that way.
  bool Split(const QByteArray& bytes) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const auto size = static_cast<std::size_t>(bytes.size());
    std::size_t pos = 0;
    for (char32_t u = 0; u < 0x10000; ++u) {
      if (IsSurrogate(static_cast<char16_t>(u))) continue;
      if (pos >= size) return false;
      std::size_t length = 1;
      if (b[pos] >= 0x80) length = pos + 1 < size && b[pos + 1] >= 0x30 && b[pos + 1] <= 0x39 ? 4 : 2;
      if (pos + length > size) return false;
      Set(static_cast<char16_t>(u), QByteArray(bytes.constData() + pos, static_cast<qsizetype>(length)));
      pos += length;
    }
    return pos == size;
  }

  void Set(char16_t unit, const QByteArray& sequence) {
    Sequence& s = sequences_[unit];
    s.length = static_cast<std::uint8_t>(std::min<qsizetype>(sequence.size(), 4));
    std::memcpy(s.bytes, sequence.constData(), s.length);
  }

  std::vector<Sequence> sequences_;
};

const Gb18030Table& Gb18030() {
  static const Gb18030Table table;
  return table;
}

// The UCS-2 units of a Jet 4 text, in order, each handed to `take`.
template <typename Take>
void ForEachUnit(const std::uint8_t* data, std::size_t length, Take&& take) {
  if (length >= sizeof kCompressedTextMarker &&
      std::memcmp(data, kCompressedTextMarker, sizeof kCompressedTextMarker) == 0) {
    bool compressed = true;
    std::size_t i = sizeof kCompressedTextMarker;
    while (i < length) {
      if (data[i] == 0) {
        compressed = !compressed;
        ++i;
      } else if (compressed) {
        take(static_cast<char16_t>(data[i]));
        ++i;
      } else if (i + 1 < length) {
        take(static_cast<char16_t>(GetU16(data + i)));
        i += 2;
      } else {
        break;
      }
    }
  } else {
    for (std::size_t i = 0; i + 1 < length; i += 2) take(static_cast<char16_t>(GetU16(data + i)));
  }
}

// Surrogates, paired or not, go through the general converter with the whole text.
GbkString EncodeWithSurrogates(const std::uint8_t* data, std::size_t length) {
  std::u16string units;
  ForEachUnit(data, length, [&](char16_t u) { units.push_back(u); });
  QStringEncoder encoder("GB18030", QStringConverter::Flag::Stateless);
  const QByteArray bytes = encoder.encode(QStringView(units.data(), static_cast<qsizetype>(units.size())));
  return GbkString(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

GbkString DecodeJetText(const std::uint8_t* data, std::size_t length, bool jet4) {
  if (!jet4) return GbkString(reinterpret_cast<const char*>(data), length);
  const Gb18030Table& table = Gb18030();
  // At most four bytes a unit, and a unit takes at least one stored byte; each sequence is
  // copied whole, so three bytes to spare. The text is made from this at its exact size.
  thread_local std::string buffer;
  if (buffer.size() < 4 * length + 3) buffer.resize(4 * length + 3);
  char* const begin = buffer.data();
  char* out = begin;
  bool surrogates = false;
  ForEachUnit(data, length, [&](char16_t u) {
    if (u < 0x80) {
      *out++ = static_cast<char>(u);
    } else if (IsSurrogate(u)) {
      surrogates = true;
    } else {
      const Gb18030Table::Sequence& s = table[u];
      std::memcpy(out, s.bytes, 4);
      out += s.length;
    }
  });
  if (surrogates) return EncodeWithSurrogates(data, length);
  return GbkString(begin, static_cast<std::size_t>(out - begin));
}

}  // namespace quorvel::herbdb
