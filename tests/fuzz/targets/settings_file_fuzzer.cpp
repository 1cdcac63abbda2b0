// Feeds arbitrary bytes to the settings database's file reader: the first byte chooses the
// whole enciphered file (even) or the deciphered contents on their own (odd), which random
// bytes could never reach through the cipher. Whatever comes in, the reader must refuse it
// with -22 or -78, or read it, and what it read must be written back byte for byte.
#include <cstddef>
#include <cstdint>
#include <span>

#include "settingsdb/settings_error.h"
#include "settingsdb/settings_file_format.h"

namespace db = quorvel::settingsdb;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> input(data + 1, size - 1);
  const quorvel::GbkString password = "fuzz-password";
  db::SettingsTable table;
  if (data[0] % 2 == 0) {
    const std::int32_t code = db::DecodeSettingsFile(input, password, table);
    if (code != db::kSettingsOk && code != db::kNotADatabaseFile && code != db::kWrongPassword) __builtin_trap();
    if (code == db::kSettingsOk) {
      const auto again = db::EncodeSettingsFile(table, password);
      db::SettingsTable reread;
      if (!again || db::DecodeSettingsFile(*again, password, reread) != db::kSettingsOk) __builtin_trap();
      if (db::EncodeSettingsPayload(reread) != db::EncodeSettingsPayload(table)) __builtin_trap();
    }
  } else if (db::ParseSettingsPayload(input, table)) {
    if (!db::IsValidSettingsTable(table)) __builtin_trap();
    const db::Bytes written = db::EncodeSettingsPayload(table);
    if (!std::equal(written.begin(), written.end(), input.begin(), input.end())) __builtin_trap();
  }
  return 0;
}
