/*
 * Turns raw or mapped bytes into a checked Jet file whose pages can be read by number. Both
 * constructors run ReadHeader, which settles the version and page size, recovers the password and,
 * when the header holds a key, has DecodePages replace the mapping with a decoded copy. Page and
 * CopyPages then serve from whichever storage is left. Decoding does not depend on the password,
 * which PasswordMatches only compares.
 */
#include "herbdb/jet/jet_file.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include <QString>

#include "herbdb/jet/byte_reader.h"
#include "herbdb/jet/jet_error.h"
#include "jetformat/byte_order.h"
#include "jetformat/jet_format.h"
#include "jetformat/rc4.h"

namespace quorvel::herbdb {

using namespace jetformat;

namespace {

// The creation date's whole days as a 32-bit integer, saturating like the readers that
// define the password mask.
std::int32_t MaskDays(double days) {
  if (std::isnan(days)) return 0;
  const double whole = std::trunc(days);
  // Casting a double outside the 32-bit range is undefined, so both ends are caught before the
  // cast. Truncation goes toward zero: -1.75 gives -1.
  if (whole >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (whole <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(whole);
}

// Atomic, so that files opened on different threads still get different serials.
std::atomic<std::uint64_t> nextSerial{1};

}  // namespace

JetFile::JetFile(std::vector<std::uint8_t> bytes)
    : serial_(nextSerial++), owned_(std::move(bytes)), bytes_(owned_.data()), size_(owned_.size()) {
  ReadHeader();
}

JetFile::JetFile(std::unique_ptr<MappedFile> mapping)
    : serial_(nextSerial++), mapping_(std::move(mapping)), bytes_(mapping_->Data()), size_(mapping_->Size()) {
  ReadHeader();
}

void JetFile::ReadHeader() {
  if (size_ < 0x100 || bytes_[0] != kHeaderPage ||
      std::memcmp(bytes_ + kEngineNameOffset, kEngineName, sizeof kEngineName) != 0) {
    throw JetError("not a Jet database");
  }
  const std::uint8_t version = bytes_[kVersionOffset];
  if (version > kJet4Version) throw JetError("not a Jet 3 or Jet 4 database");
  jet4_ = version == kJet4Version;
  pageSize_ = jet4_ ? kJet4PageSize : kJet3PageSize;
  if (size_ < pageSize_) throw JetError("database header page cut short");
  // A partial page at the end is not counted: with 4096-byte pages, 10000 bytes make 2 pages. The
  // cap keeps page numbers within 24 bits.
  pageCount_ = static_cast<std::uint32_t>(std::min<std::size_t>(size_ / pageSize_, 0xFFFFFF));

  // The header's hidden fields, decoded on a copy: page 0 itself stays as stored.
  std::uint8_t header[0x100];
  std::memcpy(header, bytes_, sizeof header);
  // RC4 is an XOR stream, so applying it to the masked bytes restores them. The creation date,
  // password and database key are read from this copy.
  Rc4Apply(kHeaderKey, {header + kMaskedStart, jet4_ ? kJet4MaskedLength : kJet3MaskedLength});
  const ByteReader h(header, sizeof header);

  if (jet4_) {
    const std::int32_t days = MaskDays(h.F64(kCreationDateOffset));
    std::uint8_t mask[4];
    PutU32(mask, static_cast<std::uint32_t>(days));
    std::uint8_t plain[kJet4PasswordBytes];
    bool any = false;
    for (std::size_t i = 0; i < kJet4PasswordBytes; ++i) {
      // The four mask bytes repeat along the field, so byte 5 is undone with mask[1].
      plain[i] = header[kPasswordOffset + i] ^ mask[i % 4];
      any = any || plain[i] != 0;
    }
    hasPassword_ = any;
    for (std::size_t i = 0; any && i < kJet4PasswordBytes; i += 2) {
      const auto unit = static_cast<char16_t>(GetU16(plain + i));
      if (unit == 0) break;
      jet4Password_.push_back(unit);
    }
  } else {
    for (std::size_t i = 0; i < kJet3PasswordBytes && header[kPasswordOffset + i] != 0; ++i) {
      jet3Password_.push_back(static_cast<char>(header[kPasswordOffset + i]));
    }
    hasPassword_ = !jet3Password_.empty();
  }

  const std::uint32_t databaseKey = h.U32(kDatabaseKeyOffset);
  // Comes last because decoding needs the page size and count and may move bytes_ to another
  // buffer.
  if (databaseKey != 0) DecodePages(databaseKey);
}

// An encoded database: every page after the header is RC4 with the page's own key. The
// mapping is read-only, so the pages are decoded into a copy.
void JetFile::DecodePages(std::uint32_t databaseKey) {
  if (mapping_) {
    owned_.assign(bytes_, bytes_ + size_);
    // Asked only after the copy, so that a file cut short during it is noticed before zeros are
    // decoded as pages.
    if (mapping_->LostPages()) throw JetError("database file cut short while read");
    mapping_.reset();
    bytes_ = owned_.data();
  }
  for (std::uint32_t page = 1; page < pageCount_; ++page) {
    std::uint8_t key[4];
    // Page 3 under database key 0x1234 gets key 0x1237. The cipher starts afresh on each page.
    PutU32(key, databaseKey ^ page);
    Rc4Apply(key, {owned_.data() + static_cast<std::size_t>(page) * pageSize_, pageSize_});
  }
}

const std::uint8_t* JetFile::Page(std::uint32_t number) const {
  if (number >= pageCount_) throw JetError("page beyond the end of the file");
  return bytes_ + static_cast<std::size_t>(number) * pageSize_;
}

void JetFile::CopyPages(std::uint32_t first, std::uint32_t count, std::uint8_t* into) const {
  // Subtracting avoids the wrap that first + count could have: 5 and 0xFFFFFFFF would add up to 4
  // and pass.
  if (first >= pageCount_ || count > pageCount_ - first) throw JetError("page beyond the end of the file");
  const std::size_t offset = static_cast<std::size_t>(first) * pageSize_;
  const std::size_t size = static_cast<std::size_t>(count) * pageSize_;
  if (!mapping_) {
    std::memcpy(into, bytes_ + offset, size);
  } else if (!mapping_->ReadAt(offset, into, size)) {
    throw JetError("page lost since the file was opened");
  }
}

bool JetFile::PasswordMatches(const GbkString& password) const {
  if (!hasPassword_) return true;
  if (!jet4_) return password == jet3Password_;
  const QString given = GbkToQString(password);
  // The lengths are compared first, so memcmp never runs past the shorter text. Letter case
  // counts.
  return given.size() == static_cast<qsizetype>(jet4Password_.size()) &&
         std::memcmp(given.utf16(), jet4Password_.data(), jet4Password_.size() * sizeof(char16_t)) == 0;
}

}  // namespace quorvel::herbdb
