#pragma once

// Test databases shaped like drug.dat, written with the Jet writer, and helpers to read a
// record set back as UTF-8.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "herbdb/units/database_units.h"
#include "jet_writer.h"

namespace quorvel::testing {

// The program's select text, 360 GBK bytes, ending with "where ".
GbkString RecordSelectText();

// drug_zb, drug_lb, help_lb and help_zb with the rows the tests look for.
jet::Database HerbDatabase(const std::string& passwordUtf8);

// Writes the database and gives its path as the program passes it (GBK).
GbkString WriteDatabase(const std::filesystem::path& file, const jet::Database& database);

// The folder of the shared real Jet files, and one of them as a GBK path.
std::filesystem::path JetTestData();
GbkString JetTestFile(const std::string& name);

// Opens the statement (kind 1) or table (kind 2) on a fresh connection to the file.
struct Opened {
  herbdb::Connection connection;
  herbdb::RecordSet recordSet;
  bool connected = false;
  bool opened = false;
};
void OpenOn(Opened& o, const GbkString& path, const GbkString& password, const GbkString& source, int kind);

// A suite sharing one drug.dat-shaped file (HerbDatabase) with the password kPassword.
class HerbFileTest : public ::testing::Test {
 protected:
  static constexpr const char* kPassword = "测试库的密码";

  static void SetUpTestSuite();
  static void TearDownTestSuite();
  static const GbkString& Path();
  // Connects to the shared file and opens the source on the connection.
  static void Open(Opened& o, const std::string& sourceUtf8, int kind = herbdb::kSourceSql);
};

// Field `field` of every record from the first on, in UTF-8.
std::vector<std::string> FieldOfAllRows(herbdb::RecordSet& recordSet, int field);
// The current record's fields in UTF-8.
std::vector<std::string> CurrentRow(herbdb::RecordSet& recordSet);
std::string FieldText(herbdb::RecordSet& recordSet, int field);

}  // namespace quorvel::testing
