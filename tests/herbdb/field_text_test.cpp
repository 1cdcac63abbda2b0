// ReadFieldText's conversion of every kind of stored value, on real files and written ones.
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

#include "herb_fixture.h"
#include "herbdb/units/field_text.h"
#include "temp_folder.h"

namespace quorvel::testing {
namespace {

using herbdb::kSourceSql;
using herbdb::Value;
using herbdb::ValueType;

// Values of many column types are read through ReadFieldText or FieldText, and the resulting text
// is compared with a literal. A first table of cases takes single fields from sample databases by
// SQL; a second test writes its own table and reads two whole rows back; the last builds Value
// objects directly and needs no file. The tests that read files run under a Chinese default
// locale, which the currency texts depend on. Where a test passes in its own string, it is filled
// beforehand, so a call that left it untouched would be caught.
struct TypeCase {
  const char* file;
  const char* password;
  const char* sql;
  std::string text;
};

// Reads field 0 of the record the set stands on after opening, so the query should select the
// wanted column first and narrow the rows down to the wanted one. The result of the read goes to
// ok when the caller passes a pointer.
std::string ReadFirst(const GbkString& path, const char* password, const std::string& sql, bool* ok = nullptr) {
  Opened o;
  OpenOn(o, path, Gbk(password), Gbk(sql), kSourceSql);
  EXPECT_TRUE(o.opened) << sql;
  GbkString text = "stale";
  const bool read = herbdb::ReadFieldText(o.recordSet, 0, text);
  if (ok != nullptr) *ok = read;
  return GbkToUtf8(text);
}

class FieldTextTest : public ::testing::Test {
 protected:
  // The default locale belongs to the whole process, so it is set for each test and put to the C
  // locale afterwards; otherwise later tests would format under the Chinese one.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(FieldTextTest, StoredKindsReadAsTheConversionTableSays) {
  // Singles get four decimals, doubles and decimals eight. NULL is a successful read of an empty
  // text, and kinds without a text form, such as OLE data and replication ids, also succeed, with
  // a fixed word.
  const std::vector<TypeCase> cases = {
      {"testV2000.mdb", "", "select A from Table1 where A='abcdefg'", "abcdefg"},               // text
      {"testV2000.mdb", "", "select C from Table1 where A='abcdefg'", "2"},                     // byte
      {"nwind.mdb", "", "select ReorderLevel from Products where ProductID=1", "10"},           // 16-bit
      {"testV2000.mdb", "", "select D from Table1 where A='abcdefg'", "222"},                   // 16-bit
      {"testV2000.mdb", "", "select E from Table1 where A='abcdefg'", "333333333"},             // 32-bit
      {"nwind.mdb", "", "select Discount from [Order Details] where OrderID=10250 and ProductID=51", "0.1500"},  // single
      {"testV2000.mdb", "", "select F from Table1 where A='abcdefg'", "444.55500000"},          // double
      {"fixedNumericTestV2000.mdb", "", "select col6 from test", "-1.00000000"},                // decimal
      {"testV2000.mdb", "", "select H from Table1 where A='abcdefg'", "¥3.50"},                 // currency
      {"nwind.mdb", "", "select UnitPrice from Products where ProductID=1", "¥18.00"},          // currency
      {"testV2000.mdb", "", "select G from Table1 where A='abcdefg'", "1974-09-21 00:00:00"},   // date
      {"testV2000.mdb", "", "select I from Table1 where A='abcdefg'", "TRUE"},                  // yes/no
      {"testV2000.mdb", "", "select I from Table1 where A='a'", "FALSE"},
      {"nwind.mdb", "", "select Picture from Categories where CategoryID=1", "[BLOB]"},         // OLE
      {"nwind.mdb", "", "select Owner from MSysObjects where Name='Tables'", "[BLOB]"},         // binary
      {"V2000_with-password.mdb", "password", "select GUID from MSysNameMap", "UN_KNOW"},       // replication id
      {"nwind.mdb", "", "select ReportsTo from Employees where EmployeeID=2", ""},              // NULL
      {"nwind.mdb", "", "select Region from Customers where CustomerID='ALFKI'", ""},           // NULL text
  };
  for (const auto& c : cases) {
    bool ok = false;
    EXPECT_EQ(ReadFirst(JetTestFile(c.file), c.password, c.sql, &ok), c.text) << c.file << ": " << c.sql;
    EXPECT_TRUE(ok) << c.sql;
  }
}

TEST_F(FieldTextTest, WrittenKindsReadBack) {
  TempFolder folder;
  jet::Table kinds{"kinds",
                   {{"n", jet::ColumnType::Long},
                    {"d", jet::ColumnType::Double},
                    {"b", jet::ColumnType::Boolean},
                    {"t", jet::ColumnType::DateTime},
                    {"m", jet::ColumnType::Memo},
                    {"s", jet::ColumnType::Text, 20}},
                   {}};
  // Even at one byte a character, 5000 characters exceed a 4096-byte page, so this memo cannot lie
  // in its row.
  const std::string longMemo(5000, 'x');
  // In 44568.68088 the whole part counts days from 1899-12-30 and gives 2022-01-07; the fraction
  // times 86400 is 58828.03 seconds, which is 16:20:28. The empty text here and the NULL in the
  // next row both read as nothing.
  kinds.rows = {
      {std::int32_t{-7}, -0.125, true, jet::DateTime{44568.68088}, std::string("多行\r\n备注"), std::string("")},
      {std::monostate{}, std::monostate{}, false, std::monostate{}, longMemo, std::monostate{}},
  };
  jet::Database database;
  database.tables = {kinds};
  const GbkString path = WriteDatabase(folder / "kinds.mdb", database);
  Opened o;
  OpenOn(o, path, "", Gbk("kinds"), herbdb::kSourceTable);
  EXPECT_EQ(CurrentRow(o.recordSet),
            (std::vector<std::string>{"-7", "-0.12500000", "TRUE", "2022-01-07 16:20:28", "多行\r\n备注", ""}));
  herbdb::MoveNext(o.recordSet);
  EXPECT_EQ(CurrentRow(o.recordSet), (std::vector<std::string>{"", "", "FALSE", "", longMemo, ""}));
}

TEST(FieldTextConversionTest, KindsNoJetFileHoldsAndValuesOutOfRange) {
  struct Case {
    Value value;
    std::string text;
    bool ok;
  };
  // Dates are rounded to the second. 0.99999999 is 86399.999 seconds and carries into the next
  // day, 1899-12-31, but 2958465.999999 is held at 23:59:59 because the next day would be 2958466,
  // the first value refused. For -1.25 the day is -1, 1899-12-29, and the quarter is added as
  // 06:00; plain subtraction would give 18:00 on the 28th.
  const std::vector<Case> cases = {
      {Value::Integer(ValueType::kInt64, 0x100000005LL), "5", true},          // low 32 bits
      {Value::Integer(ValueType::kInt64, 0xFFFFFFFFLL), "-1", true},          // read as signed
      {Value::Integer(ValueType::kUInt16, 65535), "65535", true},
      {Value::Integer(ValueType::kInt16, -32768), "-32768", true},
      {Value::Integer(ValueType::kByte, 255), "255", true},
      {Value::Real(ValueType::kSingle, 1.5f), "1.5000", true},
      {Value::Real(ValueType::kDateTime, -1.25), "1899-12-29 06:00:00", true},  // the fraction is the time of day
      {Value::Real(ValueType::kDateTime, 0.99999999), "1899-12-31 00:00:00", true},
      // The last second of 9999-12-31 is as far as rounding goes.
      {Value::Real(ValueType::kDateTime, 2958465.999999), "9999-12-31 23:59:59", true},
      {Value::Real(ValueType::kDateTime, 2958465.99999), "9999-12-31 23:59:59", true},
      {Value::Real(ValueType::kDateTime, 2958465.5), "9999-12-31 12:00:00", true},
      {Value::Real(ValueType::kDateTime, 2958466.0), "", false},
      {Value::Real(ValueType::kDateTime, 1e12), "", false},
      {Value::Real(ValueType::kDateTime, std::nan("")), "", false},
      {Value::Integer(ValueType::kBinary, 0), "", true},  // empty byte data
      {Value::Text(""), "", true},
  };
  for (const auto& c : cases) {
    GbkString text = "stale";
    EXPECT_EQ(herbdb::FieldText(c.value, text), c.ok) << c.text;
    // Checked for the failing values as well: a refused date must clear the string, not leave
    // "stale" in it.
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
}  // namespace quorvel::testing
