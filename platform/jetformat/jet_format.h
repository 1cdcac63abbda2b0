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

// Page types: the first byte of every page.
inline constexpr std::uint8_t kHeaderPage = 0x00;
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

// Where the structures of pages lie in the two versions.
struct Layout {
  // Data pages: the row count, and the header the row offsets follow.
  std::size_t rowCountOffset, dataPageHeader;
  // Table definitions: counts and the usage map, then after the header the real-index
  // entries and the column entries.
  std::size_t tdefVarColumns, tdefColumns, tdefRealIndexes, tdefUsageMap, tdefHeaderSize;
  std::size_t realIndexEntry, columnEntry;
  // Within a column entry.
  std::size_t colNumber, colVarIndex, colFlags, colFixedOffset, colSize, colScale;
};

inline constexpr Layout kJet4Layout{12, 14, 43, 45, 51, 55, 63, 12, 25, 5, 7, 15, 21, 23, 12};
inline constexpr Layout kJet3Layout{8, 10, 23, 25, 31, 35, 43, 8, 18, 1, 3, 13, 14, 16, 12};

// A data page's owner: the page of its table's definition.
inline constexpr std::size_t kDataPageOwnerOffset = 4;
// Table definition pages: the next page of a long definition, and the header each further
// page starts with.
inline constexpr std::size_t kNextDefinitionPageOffset = 4;
inline constexpr std::size_t kDefinitionPageHeaderSize = 8;

// The column flag of a column stored in the fixed area of its rows.
inline constexpr std::uint8_t kFixedLengthColumn = 0x01;

// A row pointer ("pg_row"): the page number above a row number in the low byte.
constexpr std::uint32_t PageRowPointer(std::uint32_t page, std::uint32_t row) { return (page << 8) | row; }
constexpr std::uint32_t PointerPage(std::uint32_t pointer) { return pointer >> 8; }
constexpr std::uint32_t PointerRow(std::uint32_t pointer) { return pointer & 0xFF; }

// Usage maps: a kind byte, then inline a first page number and one bit a page, or by
// reference the numbers of usage bitmap pages, whose bits follow a 4-byte header.
inline constexpr std::uint8_t kInlineUsageMap = 0x00;
inline constexpr std::uint8_t kReferenceUsageMap = 0x01;
inline constexpr std::size_t kInlineMapBitmapOffset = 5;
inline constexpr std::size_t kUsageBitmapOffset = 4;

// Long values (memo, OLE): a header of a 24-bit length, a kind and a row pointer.
inline constexpr std::size_t kLongValueHeaderSize = 12;
inline constexpr std::uint8_t kLongValueInline = 0x80;     // the data follows the header
inline constexpr std::uint8_t kLongValueSingleRow = 0x40;  // in the row pointed at
inline constexpr std::uint8_t kLongValueChain = 0x00;      // in rows each starting with the next one's pointer

// Jet 4 text starting with these bytes is "compressed": one byte a character.
inline constexpr std::uint8_t kCompressedTextMarker[2] = {0xFF, 0xFE};

}  // namespace quorvel::jetformat
