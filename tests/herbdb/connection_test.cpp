// Connecting: the connection string, the database password of Jet 4 and Jet 3 files
// (Chinese passwords included), and every failure giving false without a word.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "herb_fixture.h"
#include "jetformat/rc4.h"
#include "message_box_recorder.h"
#include "temp_folder.h"

namespace quorvel::testing {
namespace {

using herbdb::ConnectAccessDatabase;

// Each test prepares a file, either a sample, one written by the Jet writer or a sample with bytes
// changed, and tries to connect to it with one or more passwords. Most attempts go through
// Connects, which uses a new connection each time and also checks that IsOpen agrees with the
// returned result. Where silence matters, a MessageBoxRecorder is created before the first attempt
// and must still be empty at the end. The last two tests go on to open a table, because the row
// count shows which file was really read.
std::vector<char> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Truncation matters when the file exists already: without it the tail of a longer old file could
// remain behind the new bytes.
void WriteBytes(const std::filesystem::path& file, const std::vector<char>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Connects(const GbkString& path, const GbkString& password) {
  herbdb::Connection connection;
  const bool connected = ConnectAccessDatabase(connection, path, password);
  EXPECT_EQ(connection.IsOpen(), connected);
  return connected;
}

// An empty password leaves out the whole password part and the semicolon before it, rather than
// writing the key with no value.
TEST(ConnectionStringTest, HasThePasswordPartOnlyForAPassword) {
  EXPECT_EQ(herbdb::BuildConnectionString(Gbk("C:\\草药\\drug.dat"), ""),
            Gbk("Provider=Microsoft.Jet.OLEDB.4.0; Data Source=C:\\草药\\drug.dat"));
  EXPECT_EQ(herbdb::BuildConnectionString(Gbk("C:\\草药\\drug.dat"), Gbk("密码")),
            Gbk("Provider=Microsoft.Jet.OLEDB.4.0; Data Source=C:\\草药\\drug.dat;Jet OLEDB:Database Password=密码;"));
}

TEST(ConnectTest, RealFilesOpenWithTheirPasswordsAndOnlyWithThem) {
  struct Case {
    const char* file;
    const char* password;
    bool connects;
  };
  // The wrong passwords differ from the right one in case, by a missing last letter and by an
  // extra one, so neither a comparison ignoring case nor one of the common beginning would pass.
  const std::vector<Case> cases = {
      {"V2000_with-password.mdb", "password", true},  {"V2000_with-password.mdb", "", false},
      {"V2000_with-password.mdb", "Password", false}, {"V2000_with-password.mdb", "passwor", false},
      {"V2000_with-password.mdb", "password1", false}, {"password-database.mdb", "abcd1234", true},
      {"password-database.mdb", "abcd", false},        {"password-database.mdb", "", false},
      // A file without a password opens whatever password is given, as with Jet.
      {"testV2000.mdb", "", true},                      {"testV2000.mdb", "anything", true},
      {"nwind.mdb", "", true},                          {"db97-enc.mdb", "", true},
      {"charsetGBK.mdb", "", true},
  };
  MessageBoxRecorder boxes;
  for (const auto& c : cases) {
    EXPECT_EQ(Connects(JetTestFile(c.file), Gbk(c.password)), c.connects) << c.file << " / " << c.password;
  }
  EXPECT_TRUE(boxes.Seen().empty());
}

TEST(ConnectTest, AChinesePasswordMustMatchExactly) {
  TempFolder folder;
  const std::string password = "神农本草测试密钥九九";  // stored as UCS-2 in the file
  const GbkString path = WriteDatabase(folder / "drug.dat", HerbDatabase(password));
  const GbkString right = Gbk(password);
  MessageBoxRecorder boxes;
  EXPECT_TRUE(Connects(path, right));
  EXPECT_FALSE(Connects(path, ""));
  EXPECT_FALSE(Connects(path, Gbk("神农本草测试密钥九八")));
  // Two bytes are one GBK character, so this leaves nine whole characters of the ten, not a broken
  // one.
  EXPECT_FALSE(Connects(path, right.substr(0, right.size() - 2)));
  // An eleventh character must count as well; comparing just the ten stored ones would let this
  // through.
  EXPECT_FALSE(Connects(path, right + "9"));
  EXPECT_TRUE(boxes.Seen().empty());
}

TEST(ConnectTest, AJet3PasswordIsComparedAsCodePageBytes) {
  // A copy of a Jet 3 file given a GBK password in its header, as Access 97 on a Chinese
  // system stores it: 20 bytes at 0x42 under the header's RC4 mask.
  TempFolder folder;
  std::vector<char> bytes = ReadBytes(JetTestData() / "charsetGBK.mdb");
  const GbkString password = Gbk("药典97");
  const std::uint8_t key[4] = {0xC7, 0xDA, 0x39, 0x6B};
  // The masked part runs for 126 bytes from 0x18 up to 0x95, so the password at 0x42 to 0x55 lies
  // inside it.
  auto* header = reinterpret_cast<std::uint8_t*>(bytes.data()) + 0x18;
  // RC4 combines the data with a key stream by exclusive or, so the same call removes the mask
  // here and puts it back after the change. Both calls must cover the same range from the same
  // start, or the rest of the header would come out garbled.
  jetformat::Rc4Apply(key, std::span<std::uint8_t>(header, 126));
  // The password takes 6 of the 20 bytes (two characters of two bytes and two digits); clearing
  // the field first makes the other 14 zero, whatever the sample held there.
  std::memset(bytes.data() + 0x42, 0, 20);
  std::memcpy(bytes.data() + 0x42, password.data(), password.size());
  jetformat::Rc4Apply(key, std::span<std::uint8_t>(header, 126));
  WriteBytes(folder / "jet3.mdb", bytes);
  const GbkString path = Gbk((folder / "jet3.mdb").string());
  EXPECT_TRUE(Connects(path, password));
  EXPECT_FALSE(Connects(path, ""));
  EXPECT_FALSE(Connects(path, Gbk("药典98")));
}

TEST(ConnectTest, FilesThatAreNoJetDatabaseFailQuietly) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "folder.mdb");
  WriteBytes(folder / "text.mdb", {'n', 'o', 't', ' ', 'a', ' ', 'd', 'b'});
  WriteBytes(folder / "empty.mdb", {});
  std::vector<char> ace = ReadBytes(JetTestData() / "testV2000.mdb");
  ace[0x14] = 2;  // an Access 2007 file: not for the Jet 4.0 provider
  WriteBytes(folder / "ace.accdb", ace);
  std::vector<char> cut = ReadBytes(JetTestData() / "testV2000.mdb");
  // What is left is page 0 and the first 100 bytes of page 1.
  cut.resize(4096 + 100);  // the header, and not the catalogue
  WriteBytes(folder / "cut.mdb", cut);

  MessageBoxRecorder boxes;
  for (const char* name : {"missing.mdb", "folder.mdb", "text.mdb", "empty.mdb", "ace.accdb", "cut.mdb"}) {
    herbdb::Connection connection;
    // Opening a good file first gives the failing attempt something to close; on a connection
    // never opened, IsOpen would be false anyway.
    ASSERT_TRUE(ConnectAccessDatabase(connection, JetTestFile("testV2000.mdb"), ""));
    // A failed connect leaves the connection closed, the earlier one included.
    EXPECT_FALSE(ConnectAccessDatabase(connection, Gbk((folder / name).string()), "")) << name;
    EXPECT_FALSE(connection.IsOpen()) << name;
  }
  EXPECT_TRUE(boxes.Seen().empty());
}

TEST(ConnectTest, BackslashesInThePathAreSeparatorsAndChineseFolderNamesWork) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "草药库");
  WriteDatabase(folder / "草药库" / "drug.dat", HerbDatabase(""));
  // The temp folder's own path keeps the separators of the system, so on systems using slashes the
  // finished path mixes both kinds.
  const GbkString path = Gbk(folder.Path().string() + "\\草药库\\drug.dat");
  Opened o;
  OpenOn(o, path, "", Gbk("drug_lb"), herbdb::kSourceTable);
  EXPECT_TRUE(o.connected);
  EXPECT_EQ(herbdb::RecordCount(o.recordSet), 4);
}

TEST(ConnectTest, AFileWrittenAnewIsReadAnew) {
  TempFolder folder;
  const auto file = folder / "drug.dat";
  jet::Database database = HerbDatabase("一号");
  WriteDatabase(file, database);
  {
    // The inner scope destroys the record set and its connection before the file is written again.
    Opened o;
    OpenOn(o, Gbk(file.string()), Gbk("一号"), Gbk("drug_lb"), herbdb::kSourceTable);
    EXPECT_EQ(herbdb::RecordCount(o.recordSet), 4);
  }
  // Same path, other rows and another password: nothing of the old file may stay.
  database.password = "二号";
  // tables[1] is drug_lb, whose count drops from 4 to 3.
  database.tables[1].rows.pop_back();
  WriteDatabase(file, database);
  // The refused old password shows that the header was read again, and the count of 3 below shows
  // the same for the rows.
  EXPECT_FALSE(Connects(Gbk(file.string()), Gbk("一号")));
  Opened o;
  OpenOn(o, Gbk(file.string()), Gbk("二号"), Gbk("drug_lb"), herbdb::kSourceTable);
  EXPECT_EQ(herbdb::RecordCount(o.recordSet), 3);
}

}  // namespace
}  // namespace quorvel::testing
