#pragma once

// The connection and record-set units through which the program reads the herb database.
// One connection and one record set serve every handler in turn.

#include <memory>
#include <optional>

#include "text/gbk.h"

namespace quorvel::herbdb {

class ConnectionState;
class RecordSetState;

// 数据库连接: a connection to a Jet database file.
class Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  bool IsOpen() const;
  ConnectionState* State() const { return state_.get(); }

 private:
  friend bool ConnectAccessDatabase(Connection&, const GbkString&, const GbkString&);
  friend bool CloseConnection(Connection&);
  std::unique_ptr<ConnectionState> state_;
};

// 记录集: the rows of one SQL statement or one whole table.
class RecordSet {
 public:
  RecordSet();
  ~RecordSet();
  RecordSet(const RecordSet&) = delete;
  RecordSet& operator=(const RecordSet&) = delete;
  bool IsOpen() const;
  RecordSetState* State() const { return state_.get(); }

 private:
  std::unique_ptr<RecordSetState> state_;
};

inline constexpr int kSourceSql = 1;
inline constexpr int kSourceTable = 2;

// "Provider=Microsoft.Jet.OLEDB.4.0; Data Source=" path, then only for a non-empty password
// ";Jet OLEDB:Database Password=" password ";".
GbkString BuildConnectionString(const GbkString& path, const GbkString& password);

// Closes an open connection first. Any failure (no such file, not a Jet file, wrong
// password) gives false, shows nothing and leaves the connection closed.
bool ConnectAccessDatabase(Connection& connection, const GbkString& path, const GbkString& password);
// Binds the record set to the connection for the following opens.
bool UseConnection(RecordSet& recordSet, Connection& connection);
// Kind 1 SQL statement, 2 table name; a cursor location, when given, must be 1 to 3.
// Closes an open record set first. A database error shows the database's own description
// in a message box (OK, no icon, the default caption) and gives false, the set closed.
bool OpenRecordSet(RecordSet& recordSet, const GbkString& source, int kind,
                   std::optional<int> cursorLocation = std::nullopt);
// -1 when the record set is not open.
int RecordCount(const RecordSet& recordSet);
int FieldCount(const RecordSet& recordSet);
// Found by moving to the next record and back; true when not open.
bool IsPastLastRecord(RecordSet& recordSet);
bool MoveToRecord(RecordSet& recordSet, int n);
bool MoveFirst(RecordSet& recordSet);
bool MoveNext(RecordSet& recordSet);
// `text` always receives a new text: the field converted, or empty with false.
bool ReadFieldText(RecordSet& recordSet, int fieldIndex, GbkString& text);
// The field's name as the database reports it (an alias as written, quotes included).
GbkString GetFieldName(RecordSet& recordSet, int fieldIndex);
// From the current record on, the first that meets the criterion (such as "LB=010");
// an empty criterion repeats the last non-empty one.
bool FindNextRecord(RecordSet& recordSet, const GbkString& criterion, int direction);
void CloseRecordSet(RecordSet& recordSet);
bool CloseConnection(Connection& connection);

}  // namespace quorvel::herbdb
