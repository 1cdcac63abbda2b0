/*
 * Helpers for the settings database tests: they build a table, write it to disk and read it back.
 * Making and decoding a file goes straight to the library's create and decode functions and leaves
 * the current database alone, so a test can compare the disk with what an open database reports.
 * The PrintTo functions sit in the namespace of the types they print, because that is where
 * GoogleTest finds them.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "settingsdb/create_settings_database.h"
#include "settingsdb/settings_error.h"
#include "settingsdb/settings_file_format.h"
#include "settingsdb/settings_value.h"

namespace quorvel::settingsdb {

// Readable failure messages.
inline void PrintTo(const SettingsDateTime& value, std::ostream* out) { *out << "days " << value.days; }
inline void PrintTo(const SettingsTable& table, std::ostream* out) {
  *out << "fields";
  for (const SettingsField& field : table.fields) *out << " " << field.name << ":" << static_cast<int>(field.type);
  *out << "; " << table.records.size() << " records:";
  for (const auto& record : table.records) *out << " " << ::testing::PrintToString(record);
}

}  // namespace quorvel::settingsdb

namespace quorvel::testing {

namespace sdb = settingsdb;

// A table of one record whose field 1 has the value's type, and maybe further fields.
inline sdb::SettingsTable TableOf(std::vector<sdb::SettingsValue> firstRecord, std::size_t moreRecords = 0) {
  sdb::SettingsTable table;
  for (std::size_t i = 0; i < firstRecord.size(); ++i) {
    // The names are made from the position: an int32 and a text give f1 and f2.
    table.fields.push_back({"f" + std::to_string(i + 1), sdb::TypeOf(firstRecord[i])});
  }
  table.records.push_back(firstRecord);
  // These are copies of the first record, so moreRecords = 2 makes three equal records.
  for (std::size_t i = 0; i < moreRecords; ++i) table.records.push_back(firstRecord);
  return table;
}

inline void MakeSettingsFile(const std::filesystem::path& path, const sdb::SettingsTable& table,
                             const std::string& password) {
  // ASSERT leaves only this function, which must return void for it; the test is marked as failed
  // but its next line still runs.
  ASSERT_EQ(sdb::CreateSettingsDatabaseFile(path.string(), table, password), sdb::kSettingsOk);
}

inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  // A file that cannot be opened gives an empty vector and no failure.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What the file holds now, read straight from the disk.
inline sdb::SettingsTable ReadBack(const std::filesystem::path& path, const std::string& password) {
  sdb::SettingsTable table;
  // EXPECT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(sdb::DecodeSettingsFile(FileBytes(path), password, table), sdb::kSettingsOk);
  return table;
}

// Makes `folder` the current directory while it lives.
class InFolder {
 public:
  // The old directory is stored before the body changes it. The current directory belongs to the
  // whole process, not just to this test.
  explicit InFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

}  // namespace quorvel::testing
