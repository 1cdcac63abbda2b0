#pragma once

// Writes complete Jet 4 (Access 2000 format) database files from a description of tables.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace quorvel::jet {

enum class ColumnType { Long, Text, Memo, Double, Boolean, DateTime };

struct Column {
  std::string name;  // UTF-8
  ColumnType type = ColumnType::Text;
  int size = 255;    // characters, for Text (1 … 255)
};

// Days since 1899-12-30, the fraction being the time of day, as Jet stores it.
struct DateTime {
  double days = 0;
};

// std::monostate is NULL; texts are UTF-8.
using Value = std::variant<std::monostate, std::int32_t, double, bool, std::string, DateTime>;

struct Table {
  std::string name;  // UTF-8
  std::vector<Column> columns;
  std::vector<std::vector<Value>> rows;  // in the order a table read returns them
};

struct Database {
  std::string password;  // UTF-8; empty for none
  std::vector<Table> tables;
  // Kept in the header (and the mask of the password field); 0 or less: the time of writing.
  DateTime created;
};

// The file's bytes. Throws std::invalid_argument for a description Jet cannot hold.
std::vector<std::uint8_t> WriteJet4(const Database& database);
// Writes the file; throws std::runtime_error when it cannot be written.
void WriteJet4File(const std::string& path, const Database& database);

}  // namespace quorvel::jet
