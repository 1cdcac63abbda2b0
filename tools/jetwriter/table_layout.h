#pragma once

// Where each column of a table sits in the table definition and in its rows.

#include <cstdint>
#include <string>
#include <vector>

#include "jetformat/jet_format.h"

namespace quorvel::jet {

// Column descriptor flag besides jetformat::kFixedLengthColumn.
inline constexpr std::uint8_t kUpdatable = 0x02;

struct ColumnLayout {
  std::u16string name;
  jetformat::JetType type = jetformat::kJetText;
  std::uint8_t flags = kUpdatable;
  bool compressedUnicode = false;
  std::uint16_t number = 0;       // col_num: the null-mask bit
  std::uint16_t varIndex = 0;     // position in the row's variable-offset table
  std::uint16_t fixedOffset = 0;  // within the fixed area of a row
  std::uint16_t length = 0;       // bytes: text 2 x characters, long values 0

  bool IsVariable() const { return (flags & jetformat::kFixedLengthColumn) == 0; }
  bool IsLongValue() const { return type == jetformat::kJetMemo || type == jetformat::kJetOle; }
};

struct TableLayout {
  std::u16string name;
  bool system = false;
  std::vector<ColumnLayout> columns;
  std::uint16_t varCount = 0;
  std::uint16_t fixedSize = 0;
};

// Stored length of a fixed-size type; 0 for Boolean, whose value lives in the null mask.
std::uint16_t FixedSizeOf(jetformat::JetType type);
bool IsVariableType(jetformat::JetType type);

// Adds a column at the end, giving it its number, var index and fixed offset.
void AppendColumn(TableLayout& table, ColumnLayout column);

}  // namespace quorvel::jet
