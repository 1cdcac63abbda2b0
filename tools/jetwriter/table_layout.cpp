/*
 * Assigns each column its place as the table is built up. AppendColumn depends on the counters
 * left by earlier calls, so columns must be added in their final order.
 */
#include "table_layout.h"

namespace quorvel::jet {

using namespace jetformat;

std::uint16_t FixedSizeOf(JetType type) {
  switch (type) {
    case kJetInteger:
      return 2;
    case kJetLong:
      return 4;
    case kJetDouble:
    case kJetDateTime:
      return 8;
    default:
      return 0;
  }
}

bool IsVariableType(JetType type) {
  return type == kJetBinary || type == kJetText || type == kJetOle || type == kJetMemo;
}

void AppendColumn(TableLayout& table, ColumnLayout column) {
  column.number = static_cast<std::uint16_t>(table.columns.size());
  // A fixed column also gets an index, the number of variable columns before it. Long, Text,
  // Double receive var indexes 0, 0, 1 and fixed offsets 0, 0, 4, leaving fixedSize at 12.
  column.varIndex = table.varCount;
  if (IsVariableType(column.type)) {
    column.flags = static_cast<std::uint8_t>(column.flags & ~kFixedLengthColumn);
    column.fixedOffset = 0;
    ++table.varCount;
  } else {
    column.flags |= kFixedLengthColumn;
    column.fixedOffset = table.fixedSize;
    if (column.type == kJetBoolean) {
      column.fixedOffset = 0;
      column.length = 1;
    } else {
      column.length = FixedSizeOf(column.type);
      table.fixedSize = static_cast<std::uint16_t>(table.fixedSize + column.length);
    }
  }
  table.columns.push_back(std::move(column));
}

}  // namespace quorvel::jet
