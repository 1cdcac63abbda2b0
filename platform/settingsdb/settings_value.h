#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "text/gbk.h"

namespace quorvel::settingsdb {

// A point in time as days since 1899-12-30 00:00, the fraction being the time of day.
struct SettingsDateTime {
  double days = 0;
  auto operator<=>(const SettingsDateTime&) const = default;
};

using SettingsByteSet = std::vector<std::uint8_t>;

// The type of a field. The numbers are stored in the file; they follow the order of the
// alternatives of SettingsValue, one above its index.
enum class SettingsFieldType : std::uint8_t {
  kByte = 1,
  kInt16,
  kInt32,
  kInt64,
  kFloat,
  kDouble,
  kBoolean,
  kDateTime,
  kText,
  kByteSet,
};
inline constexpr std::uint8_t kLastSettingsFieldType = static_cast<std::uint8_t>(SettingsFieldType::kByteSet);

// One field's value, typed with the field's own type.
using SettingsValue = std::variant<std::uint8_t, std::int16_t, std::int32_t, std::int64_t, float, double, bool,
                                   SettingsDateTime, GbkString, SettingsByteSet>;

inline SettingsFieldType TypeOf(const SettingsValue& value) {
  return static_cast<SettingsFieldType>(value.index() + 1);
}

// The zero value of a type: 0, false, the empty text or byte set.
SettingsValue ZeroValueOf(SettingsFieldType type);

inline bool IsNumericType(SettingsFieldType type) {
  return type >= SettingsFieldType::kByte && type <= SettingsFieldType::kDouble;
}

struct SettingsField {
  GbkString name;
  SettingsFieldType type = SettingsFieldType::kInt32;
  bool operator==(const SettingsField&) const = default;
};

// The whole contents of a settings database: the field definitions and the records, each
// record holding one value per field, in field order.
struct SettingsTable {
  std::vector<SettingsField> fields;
  std::vector<std::vector<SettingsValue>> records;
  bool operator==(const SettingsTable&) const = default;
};

}  // namespace quorvel::settingsdb
