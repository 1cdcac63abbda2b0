/*
 * Gives each field type its zero by picking from a table with one value-initialised entry per
 * SettingsValue alternative.
 */
#include "settingsdb/settings_value.h"

#include <array>
#include <utility>

namespace quorvel::settingsdb {

namespace {
template <std::size_t... I>
SettingsValue ZeroAt(std::size_t index, std::index_sequence<I...>) {
  static const std::array<SettingsValue, sizeof...(I)> zeros{SettingsValue(std::in_place_index<I>)...};
  return zeros[index];
}
}  // namespace

SettingsValue ZeroValueOf(SettingsFieldType type) {
  // Types count from 1: kByte reads entry 0, kByteSet entry 9, and 0 would wrap far outside.
  return ZeroAt(static_cast<std::size_t>(type) - 1, std::make_index_sequence<std::variant_size_v<SettingsValue>>{});
}

}  // namespace quorvel::settingsdb
