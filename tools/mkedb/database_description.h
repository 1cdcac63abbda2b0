#pragma once

#include <optional>
#include <string>

#include "settingsdb/settings_value.h"
#include "text/gbk.h"

namespace quorvel::mkedb {

// What a settings database is made from. The description is JSON:
//   {"password": "...",                                   optional
//    "fields": [{"name": "mode", "type": "int32"}, ...],  at least one
//    "records": [[1], ...]}                               optional, one value per field
// Types: byte, int16, int32, int64, float, double, boolean, datetime, text, bytes.
// Values: integers as JSON numbers or decimal strings; float and double as numbers;
// boolean as true or false; datetime as days since 1899-12-30 or "yyyy-MM-ddTHH:mm:ss";
// text as a string (stored as GBK); bytes as a string of hex digits.
struct DatabaseDescription {
  std::optional<GbkString> password;
  settingsdb::SettingsTable table;
};

// Reads a description from UTF-8 JSON text. Nothing, and `error` saying what is wrong and
// where, when the text is not a valid description.
std::optional<DatabaseDescription> ParseDatabaseDescription(const std::string& json, std::string& error);

}  // namespace quorvel::mkedb
