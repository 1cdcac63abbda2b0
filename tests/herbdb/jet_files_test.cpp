// The real Access-made files in shared/testdata/jet: the facts their README lists, read
// through the record set, and every table compared with what mdbtools' libmdb reads.
#include <glib.h>
#include <mdbtools.h>

#include <gtest/gtest.h>

#include <QLocale>
#include <fstream>
#include <iterator>
#include <set>

#include "herb_fixture.h"
#include "herbdb/jet/jet_database.h"
#include "herbdb/units/field_text.h"
#include "message_box_recorder.h"

namespace quorvel::testing {
namespace {

using herbdb::kSourceSql;
using herbdb::kSourceTable;

// Gives the first record of the result as text; further records are not looked at. The checks are
// EXPECT because gtest's ASSERT macros need a function returning void, so after a failure the
// reading still goes on and the caller's comparison fails as well.
std::vector<std::string> Query(const char* file, const char* password, const std::string& sql, int kind = kSourceSql) {
  // Set up before the opening, so that an error box raised by it is recorded; each recorded box
  // then becomes a test failure with its text.
  MessageBoxRecorder boxes;
  Opened o;
  OpenOn(o, JetTestFile(file), Gbk(password), Gbk(sql), kind);
  EXPECT_TRUE(o.connected) << file;
  EXPECT_TRUE(o.opened) << sql;
  for (const auto& box : boxes.Seen()) ADD_FAILURE() << box.text;
  herbdb::MoveFirst(o.recordSet);
  return CurrentRow(o.recordSet);
}

// Opens the whole table by name rather than by a statement. Unlike Query it hands the name on
// unconverted, so a caller may pass raw bytes that are not UTF-8.
int Count(const char* file, const char* password, const std::string& table) {
  MessageBoxRecorder boxes;
  Opened o;
  OpenOn(o, JetTestFile(file), Gbk(password), table, kSourceTable);  // names are ASCII, or GBK bytes
  for (const auto& box : boxes.Seen()) ADD_FAILURE() << box.text;
  return herbdb::RecordCount(o.recordSet);
}

TEST(JetFilesTest, TablesHaveTheRowCountsOfTheReadme) {
  struct Case {
    const char* file;
    const char* password;
    std::string table;
    int rows;
  };
  // Two of the tables are empty and must open and count 0 without an error box. System tables such
  // as MSysObjects can be opened by name too.
  const std::vector<Case> cases = {
      {"nwind.mdb", "", "Order Details", 2155}, {"nwind.mdb", "", "Orders", 830},
      {"nwind.mdb", "", "Products", 77},        {"nwind.mdb", "", "Shippers", 3},
      {"nwind.mdb", "", "Categories", 8},       {"nwind.mdb", "", "Customers", 91},
      {"nwind.mdb", "", "Employees", 9},        {"nwind.mdb", "", "Suppliers", 29},
      // Umsätze in CP1252 bytes, taken as GBK like every Jet 3 text.
      {"nwind.mdb", "", "Ums\xE4tze", 830},     {"db97-enc.mdb", "", "Table1", 2},
      {"testV2000.mdb", "", "Table1", 2},       {"testV2000.mdb", "", "Table2", 0},
      {"indexTestV2000.mdb", "", "Table1", 4},  {"indexTestV2000.mdb", "", "Table2", 3},
      {"indexTestV2000.mdb", "", "Table3", 4},  {"fixedNumericTestV2000.mdb", "", "test", 1},
      {"DateTestDatabase.mdb", "", "DateTest", 6}, {"V2000_with-password.mdb", "password", "Table1", 3},
      {"password-database.mdb", "abcd1234", "Products", 0}, {"password-database.mdb", "abcd1234", "MSysObjects", 22},
      {"charsetGBK.mdb", "", "table1", 1},
  };
  // EXPECT lets the remaining cases run after a wrong count.
  for (const auto& c : cases) EXPECT_EQ(Count(c.file, c.password, c.table), c.rows) << c.file << " " << c.table;
}

TEST(JetFilesTest, RowsHoldTheValuesOfTheReadme) {
  struct Case {
    const char* file;
    const char* password;
    std::string sql;
    std::vector<std::string> row;
  };
  // Each expected row is the text the program shows: a null gives "", money has two decimals
  // (18.00), numerics have eight (4.00000000), booleans read TRUE or FALSE, and a date carries its
  // time even at midnight. The last case finds 'GBK编码' by 'gbk编码', so comparing ignores the case
  // of letters.
  const std::vector<Case> cases = {
      {"nwind.mdb", "", "select * from Customers where CustomerID='ALFKI'",
       {"ALFKI", "Alfreds Futterkiste", "Maria Anders", "Sales Representative", "Obere Str. 57", "Berlin", "", "12209",
        "Germany", "030-0074321", "030-0076545"}},
      {"nwind.mdb", "", "select Address from Customers where CustomerID='OCEAN'", {"Ing. Gustavo Moncada 8585\r\nPiso 20-A"}},
      {"nwind.mdb", "", "select * from Products where ProductID=1",
       {"1", "Chai", "1", "1", "10 boxes x 20 bags", "18.00", "39", "0", "10", "FALSE"}},
      {"nwind.mdb", "", "select OrderID, CustomerID, OrderDate, RequiredDate, ShippedDate from Orders where OrderID=10248",
       {"10248", "VINET", "1994-08-04 00:00:00", "1994-09-01 00:00:00", "1994-08-16 00:00:00"}},
      {"nwind.mdb", "", "select CategoryID, CategoryName, Description from Categories where CategoryID=1",
       {"1", "Beverages", "Soft drinks, coffees, teas, beers, and ales"}},
      {"nwind.mdb", "", "SELECT CustomerID, City FROM Customers WHERE City = 'Helsinki'", {"WILMK", "Helsinki"}},
      {"nwind.mdb", "", "select Notes, BirthDate, HireDate from Employees where EmployeeID=1",
       {"Education includes a BA in psychology from Colorado State University in 1970.  She also completed \"The Art "
        "of the Cold Call.\"  Nancy is a member of Toastmasters International.",
        "1948-12-08 00:00:00", "1992-05-01 00:00:00"}},
      {"nwind.mdb", "", "select ReportsTo from Employees where ReportsTo is null", {""}},
      {"nwind.mdb", "", "select HomePage from Suppliers where SupplierID=2", {"#CAJUN.HTM#"}},
      {"db97-enc.mdb", "", "select * from Table1 where ID=2", {"2", "world", "42"}},
      {"testV2000.mdb", "", "select * from Table1 where A='abcdefg'",
       {"abcdefg", "hijklmnop", "2", "222", "333333333", "444.55500000", "1974-09-21 00:00:00", "3.50", "TRUE"}},
      {"indexTestV2000.mdb", "", "select * from Table1 where id=2", {"2", "1", "11", "baz11-2", "0"}},
      {"indexTestV2000.mdb", "", "select data from Table3 where id=13", {"bar13"}},
      {"fixedNumericTestV2000.mdb", "", "select * from test",
       {"some data", "1.00000000", "0.00000000", "0.00000000", "4.00000000", "-1.00000000", "1.00000000"}},
      {"V2000_with-password.mdb", "password", "select Data from Table1 where ID=3", {"Three"}},
      {"charsetGBK.mdb", "", "select * from table1", {"2", "GBK编码"}},
      {"charsetGBK.mdb", "", "select ID from table1 where field1='gbk编码'", {"2"}},
  };
  // Fixes the default locale, so that text formatted through it does not depend on the machine's
  // settings. It stays in force for later tests in the same process.
  QLocale::setDefault(QLocale::c());
  for (const auto& c : cases) EXPECT_EQ(Query(c.file, c.password, c.sql), c.row) << c.file << ": " << c.sql;
}

// Compares the first four of the table's six records. They are read in the order the statement
// gives them, without an ORDER BY, and the record set must already stand on the first record when
// it opens, as no MoveFirst comes before the loop.
TEST(JetFilesTest, DatesBeforeAndAfterTheUsualYearsReadAsStored) {
  Opened o;
  OpenOn(o, JetTestFile("DateTestDatabase.mdb"), "", Gbk("select DateTimeCol, DateCol, TimeCol from DateTest"),
         kSourceSql);
  // Jet counts days from 1899-12-30, so the dates in 1898 and in the years 632 to 634 are stored
  // as negative numbers. Years below 1000 are shown without a leading zero.
  const std::vector<std::vector<std::string>> rows = {
      {"2021-12-02 00:00:00", "2021-12-02 00:00:00", "2021-12-02 00:00:00"},
      {"9999-01-01 00:00:00", "9999-01-01 00:00:00", "9999-01-01 00:00:00"},
      {"1898-01-01 00:00:00", "1899-01-01 00:00:00", "1900-01-01 00:00:00"},
      {"632-01-01 00:00:00", "633-01-01 00:00:00", "634-01-01 00:00:00"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(CurrentRow(o.recordSet), row);
    herbdb::MoveNext(o.recordSet);
  }
  // Runs on a connection of its own. The line break inside the memo must come back as both
  // characters, CR and LF.
  EXPECT_EQ(Query("DateTestDatabase.mdb", "", "select LongTextCol from DateTest where IDCol=6"),
            (std::vector<std::string>{"New line\r\nin field"}));
}

// The kinds both readers show alike.
bool Comparable(int type) { return type == MDB_TEXT || type == MDB_MEMO || type == MDB_INT || type == MDB_LONGINT || type == MDB_BYTE; }

// libmdb decodes Jet 3 text in CP1252 and marks what it cannot convert with '?', so only
// plain ASCII values are compared.
bool PlainAscii(const std::string& text) {
  // The cast matters where char is signed: byte 0xE4 would be -28 there and would pass as ASCII. A
  // genuine '?' is turned away as well, since it cannot be told from libmdb's mark. Empty text
  // counts as plain.
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80 || c == '?') return false;
  }
  return true;
}

// Reads each file with both readers and turns every row into one string of its comparable values,
// then compares the two collections table by table. An ASSERT ends the whole test, later files
// included, while an EXPECT goes on to the next table.
TEST(JetFilesTest, EveryTableReadsAsLibmdbReadsIt) {
  for (const char* name : {"nwind.mdb", "db97-enc.mdb", "testV2000.mdb", "indexTestV2000.mdb", "fixedNumericTestV2000.mdb",
                           "DateTestDatabase.mdb", "V2000_with-password.mdb", "password-database.mdb", "charsetGBK.mdb"}) {
    const std::string path = (JetTestData() / name).string();
    std::ifstream in(path, std::ios::binary);
    // Our reader gets the file's bytes and libmdb opens the path itself. Neither is given a
    // password here, not even for the two protected files.
    herbdb::JetDatabase ours(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
    MdbHandle* mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    ASSERT_NE(mdb, nullptr) << name;
    // Fills mdb->catalog, which the loop below walks.
    ASSERT_NE(mdb_read_catalog(mdb, MDB_TABLE), nullptr);
    int tables = 0;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
      auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
      // A name outside ASCII, such as Umsätze, is decoded differently by the two readers, so
      // looking it up would not find the same table.
      if (entry->object_type != MDB_TABLE || !PlainAscii(entry->object_name)) continue;
      MdbTableDef* table = mdb_read_table(entry);
      ASSERT_NE(table, nullptr);
      mdb_read_columns(table);
      // The columns must be read before num_cols and the bindings are used, and the rewind puts
      // the reading at the first row.
      mdb_rewind_table(table);
      // libmdb writes each fetched value into these buffers and its length into lengths, so
      // neither vector may be resized or destroyed while rows are being fetched.
      std::vector<std::vector<char>> bound(table->num_cols, std::vector<char>(300000));
      std::vector<int> lengths(table->num_cols);
      // libmdb numbers bound columns from 1, while its columns array starts at 0.
      for (unsigned c = 0; c < table->num_cols; ++c) mdb_bind_column(table, static_cast<int>(c + 1), bound[c].data(), &lengths[c]);
      auto ourTable = ours.LoadTable(Gbk(entry->object_name));
      ASSERT_NE(ourTable, nullptr) << name << " " << entry->object_name;
      // Rows as sets of "column=text" (ASCII values only: libmdb decodes Jet 3 in CP1252).
      std::multiset<std::string> theirs;
      // Multisets leave the order of rows out of the comparison but still count duplicates: two
      // equal rows on one side need two on the other.
      std::multiset<std::string> mine;
      std::size_t rows = 0;
      while (mdb_fetch_row(table)) {
        ++rows;
        std::string theirRow;
        for (unsigned c = 0; c < table->num_cols; ++c) {
          auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
          const std::string value(bound[c].data(), static_cast<std::size_t>(lengths[c]));
          // A value left out here must be left out of our row too, so the second loop applies the
          // same tests.
          if (!Comparable(column->col_type) || !PlainAscii(column->name) || !PlainAscii(value)) continue;
          theirRow += std::string(column->name) + "=" + value + "|";
        }
        // A row whose values were all skipped still goes in, as an empty string, so the set's size
        // stays the number of rows.
        theirs.insert(theirRow);
      }
      for (std::size_t r = 0; r < ourTable->RowCount(); ++r) {
        std::string myRow;
        // Walks libmdb's columns again, not ours, so that both strings join their pieces in the
        // same order, for example "ID=2|B=world|". Ours are found by name and may stand elsewhere
        // in the table.
        for (unsigned c = 0; c < table->num_cols; ++c) {
          auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
          if (!Comparable(column->col_type) || !PlainAscii(column->name)) continue;
          const int ourColumn = ourTable->FindColumn(column->name);
          // Stops before the cast below, which would turn a negative column number into a huge
          // index.
          ASSERT_GE(ourColumn, 0) << column->name;
          GbkString value;
          herbdb::Value scratch;
          herbdb::FieldText(ourTable->At(r, static_cast<std::size_t>(ourColumn), scratch), value);
          // "ab\0cd" becomes "ab"; without a NUL, find gives npos and the text stays whole. The
          // cut comes before the ASCII test, so bytes behind the NUL cannot cause a value to be
          // skipped on our side only.
          value = value.substr(0, value.find('\0'));  // libmdb hands texts on as C strings
          if (!PlainAscii(value)) continue;
          myRow += std::string(column->name) + "=" + value + "|";
        }
        mine.insert(myRow);
      }
      EXPECT_EQ(ourTable->RowCount(), rows) << name << " " << entry->object_name;
      EXPECT_EQ(mine, theirs) << name << " " << entry->object_name;
      // Comes after the last use of the table's columns, which both loops above read.
      mdb_free_tabledef(table);
      ++tables;
    }
    // Without this a file whose tables were all skipped would pass with nothing compared.
    EXPECT_GT(tables, 0) << name;
    // Closed last, because the catalogue entries and table definitions used in the loop belong to
    // this handle.
    mdb_close(mdb);
  }
}

}  // namespace
}  // namespace quorvel::testing
