#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "settingsdb/settings_value.h"
#include "text/gbk.h"

namespace quorvel::settingsdb {

using Bytes = std::vector<std::uint8_t>;

// Whether the table can be stored: at least one field, every record one value per field,
// each of its field's type, and every length within what the format holds.
bool IsValidSettingsTable(const SettingsTable& table);

// The whole file for the table, enciphered with a key from the password and a fresh salt.
// Nothing when the table cannot be stored.
std::optional<Bytes> EncodeSettingsFile(const SettingsTable& table, const GbkString& password);

// Reads a whole file: kSettingsOk with `table` filled in, kNotADatabaseFile for anything
// that is not an intact settings database, kWrongPassword when the password does not fit.
std::int32_t DecodeSettingsFile(std::span<const std::uint8_t> file, const GbkString& password, SettingsTable& table);

// The deciphered contents on their own: the field definitions and the records.
Bytes EncodeSettingsPayload(const SettingsTable& table);
bool ParseSettingsPayload(std::span<const std::uint8_t> payload, SettingsTable& table);

}  // namespace quorvel::settingsdb
