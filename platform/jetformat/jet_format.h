#pragma once

// Facts of the Jet 3 and Jet 4 file formats that both reading and writing need.

#include <cstddef>
#include <cstdint>

namespace quorvel::jetformat {

inline constexpr std::size_t kJet3PageSize = 2048;
inline constexpr std::size_t kJet4PageSize = 4096;

// Column type codes, as the table definition stores them.
enum JetType : std::uint8_t {
  kJetBoolean = 0x01,
  kJetByte = 0x02,
  kJetInteger = 0x03,
  kJetLong = 0x04,
  kJetCurrency = 0x05,
  kJetSingle = 0x06,
  kJetDouble = 0x07,
  kJetDateTime = 0x08,
  kJetBinary = 0x09,
  kJetText = 0x0A,
  kJetOle = 0x0B,
  kJetMemo = 0x0C,
  kJetGuid = 0x0F,
  kJetNumeric = 0x10,
  kJetBigInt = 0x13,
};

// Page types: the first byte of every page after the header.
inline constexpr std::uint8_t kDataPage = 0x01;
inline constexpr std::uint8_t kTableDefinitionPage = 0x02;
inline constexpr std::uint8_t kUsageBitmapPage = 0x05;

// The header page (page 0).
inline constexpr std::size_t kEngineNameOffset = 4;
inline constexpr char kEngineName[] = "Standard Jet DB";  // stored with its NUL
inline constexpr std::size_t kVersionOffset = 0x14;
inline constexpr std::uint8_t kJet4Version = 1;  // 0 is Jet 3
// From kMaskedStart on, the header is XORed with the RC4 stream of kHeaderKey.
inline constexpr std::uint8_t kHeaderKey[4] = {0xC7, 0xDA, 0x39, 0x6B};
inline constexpr std::size_t kMaskedStart = 0x18;
inline constexpr std::size_t kJet3MaskedLength = 126;
inline constexpr std::size_t kJet4MaskedLength = 128;
// Non-zero when every later page is RC4 under this key XOR the page number.
inline constexpr std::size_t kDatabaseKeyOffset = 0x3E;
// The database password: Jet 3 code-page bytes; Jet 4 UCS-2, XORed with the whole days of
// the creation date.
inline constexpr std::size_t kPasswordOffset = 0x42;
inline constexpr std::size_t kJet3PasswordBytes = 20;
inline constexpr std::size_t kJet4PasswordBytes = 40;
inline constexpr std::size_t kCreationDateOffset = 0x72;

}  // namespace quorvel::jetformat
