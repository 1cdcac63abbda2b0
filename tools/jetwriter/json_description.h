#pragma once

// Database descriptions in JSON, as quorvel-jetwrite and the sample-database build read them:
//   {"password": "...", "tables": [{"name": "...", "columns": [...], "rows": [...]}]}
// and the one-table form {"table": "...", "columns": [...], "rows": [...]}.
// A column is {"name": "...", "type": "long|text|memo|double|boolean|datetime", "size": 50}
// ("size" only for text; 255 when left out). A row is an object keyed by column name; a
// missing key or null is NULL. Datetimes are "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD".

#include <string>
#include <string_view>

#include "jet_writer.h"

namespace quorvel::jet {

// Both throw std::invalid_argument saying where the description is wrong.
Database DatabaseFromJson(std::string_view json);
Table TableFromJson(std::string_view json);

// "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD" as days since 1899-12-30; throws std::invalid_argument.
DateTime ParseDateTimeText(std::string_view text);

}  // namespace quorvel::jet
