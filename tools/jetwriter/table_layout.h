#pragma once

// Where each column of a table sits in the table definition and in its rows.

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::jet {

// Jet 4 column type codes.
enum JetType : std::uint8_t {
  kJetBoolean = 0x01,
  kJetInteger = 0x03,
  kJetLong = 0x04,
  kJetDouble = 0x07,
  kJetDateTime = 0x08,
  kJetBinary = 0x09,
  kJetText = 0x0A,
  kJetOle = 0x0B,
  kJetMemo = 0x0C,
};

// Column descriptor flags.
inline constexpr std::uint8_t kFixedLength = 0x01;
inline constexpr std::uint8_t kUpdatable = 0x02;

struct ColumnLayout {
  std::u16string name;
  JetType type = kJetText;
  std::uint8_t flags = kUpdatable;
  bool compressedUnicode = false;
  std::uint16_t number = 0;       // col_num: the null-mask bit
  std::uint16_t varIndex = 0;     // position in the row's variable-offset table
  std::uint16_t fixedOffset = 0;  // within the fixed area of a row
  std::uint16_t length = 0;       // bytes: text 2 x characters, long values 0

  bool IsVariable() const { return (flags & kFixedLength) == 0; }
  bool IsLongValue() const { return type == kJetMemo || type == kJetOle; }
};

struct TableLayout {
  std::u16string name;
  bool system = false;
  std::vector<ColumnLayout> columns;
  std::uint16_t varCount = 0;
  std::uint16_t fixedSize = 0;
};

// Stored length of a fixed-size type; 0 for Boolean, whose value lives in the null mask.
std::uint16_t FixedSizeOf(JetType type);
bool IsVariableType(JetType type);

// Adds a column at the end, giving it its number, var index and fixed offset.
void AppendColumn(TableLayout& table, ColumnLayout column);

}  // namespace quorvel::jet
