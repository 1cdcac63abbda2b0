#pragma once

// What the connection and record-set units hold between calls.

#include <cstdint>
#include <memory>

#include "herbdb/jet/jet_database.h"
#include "herbdb/sql/result_set.h"
#include "text/gbk.h"

namespace quorvel::herbdb {

// A connection's session: the database while connected. Record sets hold it weakly, so a
// connection that closes, reconnects or goes away closes the record sets opened on it.
struct ConnectionSession {
  std::shared_ptr<const JetDatabase> database;
  GbkString path;
  std::uint64_t generation = 0;
};

class ConnectionState {
 public:
  std::shared_ptr<ConnectionSession> session = std::make_shared<ConnectionSession>();
};

class RecordSetState {
 public:
  bool IsOpen() const {
    const auto s = openedOn.lock();
    return result && s && s->database && s->generation == generation;
  }
  void Close() {
    result.reset();
    openedOn.reset();
    position = 0;
  }
  long Count() const { return static_cast<long>(result->RowCount()); }

  std::weak_ptr<ConnectionSession> boundTo;
  std::shared_ptr<const ResultSet> result;
  std::weak_ptr<ConnectionSession> openedOn;
  std::uint64_t generation = 0;
  // 0 to Count()-1 on a record, Count() past the last, -1 before the first.
  long position = 0;
  GbkString lastCriterion;
  int cursorLocation = 3;
};

}  // namespace quorvel::herbdb
