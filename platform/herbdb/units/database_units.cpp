/*
 * Opens a Jet database, loads a statement's rows or a whole table into a result set, then moves a
 * position over the rows and turns fields into text. UseConnection must bind a record set to a
 * connection's session before OpenRecordSet, which notes that session and its generation. Later
 * counts, moves, reads and finds first check through IsOpen that the generation still holds, so
 * closing the connection closes its record sets without touching them. Failures come back as
 * false, -1 or an empty text; OpenRecordSet also shows a message box.
 */
#include "herbdb/units/database_units.h"

#include <exception>

#include "herbdb/jet/database_cache.h"
#include "herbdb/jet/jet_error.h"
#include "herbdb/sql/error_messages.h"
#include "herbdb/sql/find_criterion.h"
#include "herbdb/sql/query.h"
#include "herbdb/units/field_text.h"
#include "herbdb/units/unit_state.h"
#include "runtime/message_box.h"
#include "runtime/program_directory.h"

namespace quorvel::herbdb {

namespace {

constexpr int kSearchForward = 1;
constexpr int kSearchBackward = -1;

// Needs a result, as Count() reads it. An empty set is never on a record: its position 0 is not
// below its count 0.
bool OnRecord(const RecordSetState& s) { return s.position >= 0 && s.position < s.Count(); }

// Values are read from the file as they are needed; one cut short since it was opened
// may have given zeros in their place.
bool FileLostPages(const RecordSetState& s) {
  // A session that has gone or been closed counts as lost too, so callers discard what they have
  // just read.
  const std::shared_ptr<ConnectionSession> session = s.openedOn.lock();
  return !session || !session->database || session->database->LostPages();
}

// From the current record on, forward or backward, to the first that meets the criterion;
// past the last (or before the first) when none does.
bool FindFrom(RecordSetState& s, const FindCriterion& criterion, int direction) {
  const long count = s.Count();
  if (direction == kSearchForward) {
    // The current record is tested first, so repeating a search without moving finds the same
    // record again.
    for (long r = s.position < 0 ? 0 : s.position; r < count; ++r) {
      if (MeetsCriterion(criterion, *s.result, static_cast<std::size_t>(r))) {
        s.position = r;
        return true;
      }
    }
    s.position = count;
  } else {
    // From past the end the search starts at the last record: with 5 rows, position 5 becomes 4.
    for (long r = s.position >= count ? count - 1 : s.position; r >= 0; --r) {
      if (MeetsCriterion(criterion, *s.result, static_cast<std::size_t>(r))) {
        s.position = r;
        return true;
      }
    }
    s.position = -1;
  }
  return false;
}

}  // namespace

Connection::Connection() : state_(std::make_unique<ConnectionState>()) {}
// Defined here, where ConnectionState is complete, because unique_ptr needs the full type to
// delete it.
Connection::~Connection() = default;
bool Connection::IsOpen() const { return state_->session->database != nullptr; }

RecordSet::RecordSet() : state_(std::make_unique<RecordSetState>()) {}
RecordSet::~RecordSet() = default;
bool RecordSet::IsOpen() const { return state_->IsOpen(); }

bool ConnectAccessDatabase(Connection& connection, const GbkString& path, const GbkString& password) {
  // The session object is refilled, not replaced, so record sets bound earlier can open on the new
  // database without another UseConnection.
  CloseConnection(connection);
  const std::string localPath = GbkPathToLocal(path);
  std::shared_ptr<const JetDatabase> database = OpenJetDatabase(localPath);
  if (!database || !database->PasswordMatches(password)) return false;
  ConnectionSession& session = *connection.state_->session;
  session.database = std::move(database);
  session.path = LocalPathToGbk(localPath);  // as the damage description shows it
  return true;
}

bool CloseConnection(Connection& connection) {
  ConnectionSession& session = *connection.state_->session;
  if (session.database) {
    session.database.reset();
    // Keeps old record sets closed after a reconnect refills the same session: a set opened at
    // generation 0 no longer matches 1.
    ++session.generation;
  }
  return true;
}

bool UseConnection(RecordSet& recordSet, Connection& connection) {
  // Affects later opens only; a set already open goes on depending on the session in openedOn.
  recordSet.State()->boundTo = connection.State()->session;
  return true;
}

bool OpenRecordSet(RecordSet& recordSet, const GbkString& source, int kind, std::optional<int> cursorLocation) {
  // Wrong arguments are refused before Close(), so a set that is already open stays open.
  if (kind != kSourceSql && kind != kSourceTable) return false;
  if (cursorLocation && (*cursorLocation < 1 || *cursorLocation > 3)) return false;
  RecordSetState& s = *recordSet.State();
  s.Close();
  if (kind == kSourceSql) s.cursorLocation = cursorLocation.value_or(3);

  const std::shared_ptr<ConnectionSession> session = s.boundTo.lock();
  QueryOutcome outcome;
  if (!session || !session->database) {
    outcome.error = messages::ConnectionNotUsable();
  } else if (source.empty()) {
    outcome.error = messages::NoCommandText();
  } else {
    const JetDatabase& database = *session->database;
    const TableLoader load = [&](std::string_view name) -> std::shared_ptr<const Table> {
      try {
        return database.LoadTable(name);
      } catch (const std::exception&) {
        // Turns any standard exception from loading into a query error whose description names the
        // database path.
        throw QueryError{messages::DamagedDatabase(session->path)};
      }
    };
    try {
      outcome = kind == kSourceSql ? RunSelect(source, load) : OpenWholeTable(source, load);
    } catch (const JetError&) {
      // A damaged value the statement read (a memo's data), or one the file no longer
      // holds as it did when its table was read.
      outcome = {};
    }
    // Pages can be lost without an exception, so a finished result is dropped here as well; its
    // empty error then receives the damage description below.
    if (outcome.result && database.LostPages()) outcome = {};
    if (!outcome.result && outcome.error.empty()) outcome.error = messages::DamagedDatabase(session->path);
  }
  if (!outcome.result) {
    ShowMessageBox(outcome.error, kMessageBoxOk);
    return false;
  }
  s.result = std::move(outcome.result);
  s.openedOn = session;
  s.generation = session->generation;
  // For an empty result 0 equals Count(), so the set starts past its last record.
  s.position = 0;
  return true;
}

int RecordCount(const RecordSet& recordSet) {
  const RecordSetState& s = *recordSet.State();
  return s.IsOpen() ? static_cast<int>(s.Count()) : -1;
}

int FieldCount(const RecordSet& recordSet) {
  const RecordSetState& s = *recordSet.State();
  return s.IsOpen() ? static_cast<int>(s.result->FieldCount()) : -1;
}

bool IsPastLastRecord(RecordSet& recordSet) {
  // Moving on fails only past the last record (or when not open); had it worked, the
  // record set would move back.
  if (!MoveNext(recordSet)) return true;
  // With 3 rows and position 2, MoveNext reaches 3 and succeeds, so the last record itself answers
  // false; only position 3 answers true.
  --recordSet.State()->position;
  return false;
}

bool MoveToRecord(RecordSet& recordSet, int n) {
  RecordSetState& s = *recordSet.State();
  if (!s.IsOpen() || s.Count() == 0) return false;
  // Numbers out of range are clamped and still succeed: with 10 rows, 25 gives position 10 and -3
  // gives -1.
  if (n < 0) {
    s.position = -1;
  } else {
    s.position = n < s.Count() ? n : s.Count();
  }
  return true;
}

bool MoveFirst(RecordSet& recordSet) {
  RecordSetState& s = *recordSet.State();
  if (!s.IsOpen() || s.Count() == 0) return false;
  s.position = 0;
  return true;
}

bool MoveNext(RecordSet& recordSet) {
  RecordSetState& s = *recordSet.State();
  // The step from the last record to Count() succeeds; only a further one fails.
  if (!s.IsOpen() || s.position >= s.Count()) return false;
  ++s.position;
  return true;
}

bool ReadFieldText(RecordSet& recordSet, int fieldIndex, GbkString& text) {
  text = GbkString();
  RecordSetState& s = *recordSet.State();
  if (!s.IsOpen() || fieldIndex < 0 || static_cast<std::size_t>(fieldIndex) >= s.result->FieldCount() || !OnRecord(s)) {
    return false;
  }
  try {
    Value scratch;
    const Value& value =
        s.result->FieldValue(static_cast<std::size_t>(s.position), static_cast<std::size_t>(fieldIndex), scratch);
    // Lost pages are checked after the conversion, because reading the value may be what meets
    // them.
    if (FieldText(value, text) && !FileLostPages(s)) return true;
  } catch (const JetError&) {
  }
  text = GbkString();
  return false;
}

GbkString GetFieldName(RecordSet& recordSet, int fieldIndex) {
  const RecordSetState& s = *recordSet.State();
  // No current record is needed, so names can be read from an empty set or past its end.
  if (!s.IsOpen() || fieldIndex < 0 || static_cast<std::size_t>(fieldIndex) >= s.result->FieldCount()) return {};
  return s.result->Field(static_cast<std::size_t>(fieldIndex)).name;
}

bool FindNextRecord(RecordSet& recordSet, const GbkString& criterion, int direction) {
  RecordSetState& s = *recordSet.State();
  if (!s.IsOpen()) return false;
  // Stored before it is parsed, so even a criterion that fails to parse replaces the previous one.
  // Close() keeps it, so it can be repeated after another open.
  if (!criterion.empty()) s.lastCriterion = criterion;
  const GbkString& text = criterion.empty() ? s.lastCriterion : criterion;
  if (text.empty() || (direction != kSearchForward && direction != kSearchBackward)) return false;
  const std::optional<FindCriterion> parsed = ParseFindCriterion(text, *s.result);
  if (!parsed) return false;
  const long count = s.Count();
  if (count == 0) return false;
  try {
    return FindFrom(s, *parsed, direction) && !FileLostPages(s);
  } catch (const JetError&) {
    // The position is unchanged here if the search threw, since FindFrom sets it only on a match
    // or at the end.
    return false;
  }
}

void CloseRecordSet(RecordSet& recordSet) { recordSet.State()->Close(); }

}  // namespace quorvel::herbdb
