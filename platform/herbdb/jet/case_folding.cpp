#include "herbdb/jet/case_folding.h"

#include <QChar>
#include <QString>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace quorvel::herbdb {

namespace {

// Unicode has cased letters only in its first two planes.
constexpr char32_t kLastCasedCodePoint = 0x1FFFF;

constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kLeadCount = 0xFE - kFirstLead + 1;
constexpr unsigned kFirstTrail = 0x40;
constexpr unsigned kTrailCount = 0xFE - kFirstTrail + 1;

// Folding never more than doubles a character's length (two bytes to four), so a text's
// folded form fits in twice its size.
constexpr std::size_t kMaxGrowth = 2;

unsigned Byte(char c) { return static_cast<unsigned char>(c); }

// A character's packed bytes tell its length: one byte below 0x100, two below 0x10000.
GbkChar CharOfCode(std::uint32_t code) { return {code, code <= 0xFF ? 1u : (code <= 0xFFFF ? 2u : 4u)}; }

char* Put(const GbkChar& c, char* out) {
  for (std::size_t i = c.length; i > 0; --i) *out++ = static_cast<char>(c.code >> (8 * (i - 1)));
  return out;
}

// Byte-wise order of two characters.
int CompareChars(const GbkChar& a, const GbkChar& b) {
  const std::size_t common = a.length < b.length ? a.length : b.length;
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned ab = (a.code >> (8 * (a.length - 1 - i))) & 0xFF;
    const unsigned bb = (b.code >> (8 * (b.length - 1 - i))) & 0xFF;
    if (ab != bb) return ab < bb ? -1 : 1;
  }
  if (a.length == b.length) return 0;
  return a.length < b.length ? -1 : 1;
}

// The folds of the two-byte characters under one lead byte.
struct TwoByteBlock {
  std::array<std::uint32_t, kTrailCount> folded{};  // 0: folds to itself
  std::array<bool, kTrailCount> variants{};
};

// Built once from Qt's Unicode data and the GB18030 converter the rest of the program uses:
// tables by byte for one- and two-byte characters (blocks only for lead bytes that have
// cased characters), sorted lists for the few four-byte ones.
class FoldTables {
 public:
  FoldTables();

  GbkChar Fold(const GbkChar& c) const {
    switch (c.length) {
      case 1:
        return c.code < ascii_.size() && ascii_[c.code] != 0 ? CharOfCode(ascii_[c.code]) : c;
      case 2: {
        const TwoByteBlock* block = BlockOf(c);
        const std::uint32_t folded = block ? block->folded[(c.code & 0xFF) - kFirstTrail] : 0;
        return folded != 0 ? CharOfCode(folded) : c;
      }
      default: {
        const auto it = std::lower_bound(fourByte_.begin(), fourByte_.end(), std::pair{c.code, std::uint32_t{0}});
        return it != fourByte_.end() && it->first == c.code ? CharOfCode(it->second) : c;
      }
    }
  }

  std::optional<std::string_view> FoldText(std::string_view text, std::string& buffer) const;

  bool HasVariants(const GbkChar& c) const {
    switch (c.length) {
      case 1:
        return c.code < asciiVariants_.size() && asciiVariants_[c.code];
      case 2: {
        const TwoByteBlock* block = BlockOf(c);
        return block && block->variants[(c.code & 0xFF) - kFirstTrail];
      }
      default:
        return std::binary_search(fourByteVariants_.begin(), fourByteVariants_.end(), c.code);
    }
  }

 private:
  const TwoByteBlock* BlockOf(const GbkChar& c) const { return twoByte_[(c.code >> 8) - kFirstLead].get(); }
  TwoByteBlock& BlockFor(const GbkChar& c) {
    auto& block = twoByte_[(c.code >> 8) - kFirstLead];
    if (!block) block = std::make_unique<TwoByteBlock>();
    return *block;
  }
  void Add(const GbkChar& from, const GbkChar& to);
  void MarkVariant(const GbkChar& c);

  std::array<std::uint32_t, 0x80> ascii_{};  // 0: folds to itself
  std::array<bool, 0x80> asciiVariants_{};
  std::array<std::unique_ptr<TwoByteBlock>, kLeadCount> twoByte_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> fourByte_;  // sorted by the first
  std::vector<std::uint32_t> fourByteVariants_;                     // sorted
};

// The one GB18030 character a code point becomes; length 0 if it becomes anything else.
GbkChar Encode(QStringEncoder& encoder, char32_t codePoint) {
  const QByteArray bytes = encoder.encode(QString::fromUcs4(&codePoint, 1));
  const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  const GbkChar c = GbkCharAt(text, 0);
  if (c.length != text.size() || (c.length == 1 && c.code >= 0x80)) return {};
  return c;
}

std::optional<std::string_view> FoldTables::FoldText(std::string_view text, std::string& buffer) const {
  if (buffer.size() < kMaxGrowth * text.size()) buffer.resize(kMaxGrowth * text.size());
  char* const begin = buffer.data();
  char* out = begin;
  const std::size_t size = text.size();
  std::size_t pos = 0;
  while (pos < size) {
    const unsigned b0 = Byte(text[pos]);
    if (b0 < 0x80) {
      *out++ = ascii_[b0] != 0 ? static_cast<char>(ascii_[b0]) : text[pos];
      ++pos;
      continue;
    }
    // Two-byte characters, nearly all of a Chinese text, are looked up here directly.
    const unsigned b1 = pos + 1 < size ? Byte(text[pos + 1]) : 0;
    if (b0 >= kFirstLead && b0 <= 0xFE && IsTrailByte(b1)) {
      const TwoByteBlock* block = twoByte_[b0 - kFirstLead].get();
      const std::uint32_t folded = block ? block->folded[b1 - kFirstTrail] : 0;
      if (folded == 0) {
        *out++ = text[pos];
        *out++ = text[pos + 1];
      } else {
        out = Put(CharOfCode(folded), out);
      }
      pos += 2;
      continue;
    }
    const GbkChar c = GbkCharAt(text, pos);
    if (c.length == 1) return std::nullopt;
    out = Put(Fold(c), out);
    pos += c.length;
  }
  return std::string_view(begin, static_cast<std::size_t>(out - begin));
}

FoldTables::FoldTables() {
  QStringEncoder encoder("GB18030", QStringConverter::Flag::Stateless);
  for (char32_t codePoint = 0; codePoint <= kLastCasedCodePoint; ++codePoint) {
    if (QChar::isSurrogate(codePoint)) continue;
    const char32_t folded = QChar::toCaseFolded(codePoint);
    if (folded == codePoint) continue;
    const GbkChar from = Encode(encoder, codePoint);
    const GbkChar to = Encode(encoder, folded);
    if (from.length == 0 || to.length == 0 || to.length > kMaxGrowth * from.length) continue;
    Add(from, to);
  }
  std::sort(fourByte_.begin(), fourByte_.end());
  std::sort(fourByteVariants_.begin(), fourByteVariants_.end());
  fourByteVariants_.erase(std::unique(fourByteVariants_.begin(), fourByteVariants_.end()), fourByteVariants_.end());
}

void FoldTables::Add(const GbkChar& from, const GbkChar& to) {
  switch (from.length) {
    case 1:
      ascii_[from.code] = to.code;
      break;
    case 2:
      BlockFor(from).folded[(from.code & 0xFF) - kFirstTrail] = to.code;
      break;
    default:
      fourByte_.emplace_back(from.code, to.code);
  }
  MarkVariant(from);
  MarkVariant(to);
}

void FoldTables::MarkVariant(const GbkChar& c) {
  switch (c.length) {
    case 1:
      asciiVariants_[c.code] = true;
      break;
    case 2:
      BlockFor(c).variants[(c.code & 0xFF) - kFirstTrail] = true;
      break;
    default:
      fourByteVariants_.push_back(c.code);
  }
}

const FoldTables& Tables() {
  static const FoldTables tables;
  return tables;
}

}  // namespace

GbkChar FoldCase(const GbkChar& c) { return Tables().Fold(c); }

bool HasCaseVariants(const GbkChar& c) { return Tables().HasVariants(c); }

std::optional<std::string_view> FoldedText(std::string_view text, std::string& buffer) {
  return Tables().FoldText(text, buffer);
}

int CompareTextIgnoringCase(std::string_view a, std::string_view b) {
  const FoldTables& tables = Tables();
  std::size_t pa = 0;
  std::size_t pb = 0;
  while (pa < a.size() && pb < b.size()) {
    // Equal ASCII bytes at character starts are equal characters.
    if (a[pa] == b[pb] && Byte(a[pa]) < 0x80) {
      ++pa;
      ++pb;
      continue;
    }
    const GbkChar ca = GbkCharAt(a, pa);
    const GbkChar cb = GbkCharAt(b, pb);
    pa += ca.length;
    pb += cb.length;
    if (ca.code == cb.code && ca.length == cb.length) continue;
    const int order = CompareChars(tables.Fold(ca), tables.Fold(cb));
    if (order != 0) return order;
  }
  if (pa < a.size()) return 1;
  if (pb < b.size()) return -1;
  return 0;
}

bool TextEqualsIgnoringCase(std::string_view a, std::string_view b) { return CompareTextIgnoringCase(a, b) == 0; }

}  // namespace quorvel::herbdb
