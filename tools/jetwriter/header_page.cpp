#include "header_page.h"

#include <cmath>
#include <cstring>
#include <span>

#include "jetformat/byte_order.h"
#include "jetformat/jet_format.h"
#include "jetformat/rc4.h"
#include "page_file.h"

namespace quorvel::jet {

using namespace jetformat;

namespace {

// Values every Access 2000 file carries; their meaning is unknown.
constexpr std::uint8_t kAfterVersion[24] = {0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
                                            0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00};
constexpr std::uint8_t kTrailer[8] = {0x54, 0x06, 0x00, 0x00, 0x34, 0x2E, 0x30, 0x00};

}  // namespace

void WriteHeaderPage(std::uint8_t* page, const std::u16string& password, double creationDate) {
  std::memset(page, 0, kPageSize);
  StartPage(page, kHeaderPage);
  std::memcpy(page + kEngineNameOffset, kEngineName, sizeof kEngineName);
  page[kVersionOffset] = kJet4Version;
  std::memcpy(page + kMaskedStart, kAfterVersion, sizeof kAfterVersion);
  PutU16(page + 0x3C, 1252);             // code page
  PutU32(page + kDatabaseKeyOffset, 0);  // no page encryption
  PutU16(page + 0x6E, 0x0409);           // General sort order, version 0
  PutDouble(page + kCreationDateOffset, creationDate);
  std::memcpy(page + 0x98, kTrailer, sizeof kTrailer);

  // The password field is XORed with the whole days of the creation date.
  std::uint8_t mask[4];
  PutU32(mask, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::trunc(creationDate))));
  for (std::size_t i = 0; i < kJet4PasswordBytes; ++i) {
    const std::size_t unit = i / 2;
    std::uint8_t plain = 0;
    if (unit < password.size()) plain = static_cast<std::uint8_t>(i % 2 == 0 ? password[unit] : password[unit] >> 8);
    page[kPasswordOffset + i] = plain ^ mask[i % 4];
  }
  Rc4Apply(kHeaderKey, std::span<std::uint8_t>(page + kMaskedStart, kJet4MaskedLength));
}

}  // namespace quorvel::jet
