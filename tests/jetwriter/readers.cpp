/*
 * Runs the outside readers as child processes and compares what they print with the tables that
 * were written. RunCommand starts a program and collects its output. On top of it, one path parses
 * the JSON that a Node script prints for a whole file, and the other parses the CSV that
 * mdb-export prints for one table. The two Expect functions then work out from each written value
 * what that reader should show, and report differences as test failures. Missing tools are
 * reported the same way, with a hint on how to install them.
 */
#include "readers.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace quorvel::testing {

// Starts argv[0] as a path, without a shell or a search of PATH, so arguments with blanks, quotes
// or Chinese characters need no escaping. argv must not be empty. The call returns once the
// program has closed both outputs and ended; there is no time limit.
CommandResult RunCommand(const std::vector<std::string>& argv) {
  CommandResult result;
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These actions run in the child, in this order: its standard output and error become the write
  // ends of the pipes, then its copies of the read ends are closed.
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, errPipe[0]);
  // The locale is fixed to UTF-8 so that the tools print Chinese text the same way on every
  // machine. Inherited LC_ variables and LANG are dropped, since they could override or duplicate
  // these two; everything else is passed on.
  std::vector<std::string> env = {"LC_ALL=C.UTF-8", "LANG=C.UTF-8"};
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "LC_", 3) != 0 && std::strncmp(*e, "LANG=", 5) != 0) env.emplace_back(*e);
  }
  // The arrays point into the strings of argv and env, so env has to be complete before its
  // pointers are taken: a later emplace_back could move the strings. Both arrays end with a null
  // pointer, as posix_spawn requires.
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid;
  const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write ends before reading. While it held them, the pipes would
  // never report their end and the loop below would not finish.
  close(outPipe[1]);
  close(errPipe[1]);
  // posix_spawn returns the error number itself and does not promise to set errno, so that number
  // goes to strerror.
  if (spawned != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    result.err = "cannot start " + argv[0] + ": " + std::strerror(spawned);
    return result;
  }
  // Both pipes are watched together. Reading one to its end first could block forever, with the
  // child waiting for room in the other.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  char buffer[65536];
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, including a hang-up without data, where read returns 0 and the
      // pipe is closed below.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        // poll skips negative descriptors, so the finished pipe is ignored while the other one is
        // still read.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  // Waiting comes after reading, because a child with more output than a pipe holds could not end
  // before someone reads it. The call also clears the ended process away.
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The paths come from the build, where CMake marks a program it did not find with NOTFOUND. The
// failure is recorded but the path is still returned, so the caller goes on and its command fails
// as well. A name that is not in the table makes at() throw.
std::string MdbTool(const std::string& name) {
  static const std::map<std::string, std::string> kTools = {
      {"mdb-export", QUORVEL_MDB_EXPORT},
      {"mdb-schema", QUORVEL_MDB_SCHEMA},
      {"mdb-tables", QUORVEL_MDB_TABLES},
      {"mdb-ver", QUORVEL_MDB_VER},
  };
  const std::string path = kTools.at(name);
  if (path.find("NOTFOUND") != std::string::npos) {
    ADD_FAILURE() << name << " (Debian package mdbtools) was not found; run scripts/setup.sh";
  }
  return path;
}

// Every failure is recorded here and gives an empty object. Callers then see missing keys, such as
// an empty "tables" array, and need no error check of their own. Output that is not JSON ends the
// same way, since the document is then null.
QJsonObject ReadWithMdbReader(const std::string& path) {
  const std::string node = QUORVEL_NODE;
  if (node.find("NOTFOUND") != std::string::npos) {
    ADD_FAILURE() << "node was not found; run scripts/setup.sh";
    return {};
  }
  const std::filesystem::path script = QUORVEL_READ_BACK_SCRIPT;
  const std::filesystem::path package = script.parent_path() / "node_modules" / "mdb-reader" / "package.json";
  if (!std::filesystem::exists(package)) {
    ADD_FAILURE() << "the npm reader mdb-reader is not installed (" << package.parent_path().string()
                  << " is missing); run scripts/setup.sh";
    return {};
  }
  const CommandResult run = RunCommand({node, std::string(QUORVEL_READ_BACK_SCRIPT), path});
  if (run.exitCode != 0) {
    ADD_FAILURE() << "mdb-reader could not read " << path << ":\n" << run.err;
    return {};
  }
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
  if (error.error != QJsonParseError::NoError) ADD_FAILURE() << "read_back.mjs printed no JSON: " << run.out.substr(0, 200);
  return document.object();
}

// The first row returned is the header. A field that is empty and unquoted becomes nullopt, while
// a quoted empty one becomes an empty string. The time format passed here must match the one
// DateText writes. Any text on the error output counts as a failure, even with exit code 0.
std::vector<CsvRow> ExportWithMdbTools(const std::string& path, const std::string& table) {
  const CommandResult run = RunCommand({MdbTool("mdb-export"), "-T", "%Y-%m-%d %H:%M:%S", path, table});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "") << "mdb-export complained about " << table;
  std::vector<CsvRow> rows;
  CsvRow row;
  std::size_t i = 0;
  const std::string& s = run.out;
  while (i < s.size()) {
    std::optional<std::string> field;
    if (s[i] == '"') {
      std::string text;
      ++i;
      while (i < s.size()) {
        // Inside quotes a doubled quote stands for one, so "say ""hi""" gives say "hi". It must be
        // tested before the closing quote. Commas and line breaks in here are plain text.
        if (s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"') {
          text += '"';
          i += 2;
        } else if (s[i] == '"') {
          ++i;
          break;
        } else {
          text += s[i++];
        }
      }
      field = text;
    } else {
      // At the end of the output `end` is npos, and substr cuts the oversized length down to what
      // is left. For a row ending in a comma the search stops at once on the line break, so the
      // last empty field is still added.
      const std::size_t end = s.find_first_of(",\n", i);
      const std::string text = s.substr(i, end - i);
      if (!text.empty()) field = text;
      i = end == std::string::npos ? s.size() : end;
    }
    row.push_back(field);
    if (i < s.size() && s[i] == ',') {
      ++i;
    } else {
      rows.push_back(std::move(row));
      // A moved-from vector has no guaranteed content, so it is cleared before the next row.
      row.clear();
      if (i < s.size()) ++i;
    }
  }
  return rows;
}

namespace {

const char* ReaderTypeName(jet::ColumnType type) {
  switch (type) {
    case jet::ColumnType::Long:
      return "long";
    case jet::ColumnType::Text:
      return "text";
    case jet::ColumnType::Memo:
      return "memo";
    case jet::ColumnType::Double:
      return "double";
    case jet::ColumnType::Boolean:
      return "boolean";
    case jet::ColumnType::DateTime:
      return "datetime";
  }
  return "?";
}

// In bytes, as mdb-reader reports them: a text column of 50 characters has size 100, at two bytes
// per UTF-16 unit. Memo and Boolean columns are expected to report 0.
int ReaderSize(const jet::Column& column) {
  switch (column.type) {
    case jet::ColumnType::Long:
      return 4;
    case jet::ColumnType::Text:
      return 2 * column.size;
    case jet::ColumnType::Double:
    case jet::ColumnType::DateTime:
      return 8;
    default:
      return 0;
  }
}

// What read_back.mjs prints for a value of `column`.
QJsonValue ReaderValue(const jet::Column& column, const jet::Value& value) {
  // This has to come before the NULL test, because a NULL in a Boolean column is expected back as
  // false.
  if (column.type == jet::ColumnType::Boolean) return std::holds_alternative<bool>(value) && std::get<bool>(value);
  if (std::holds_alternative<std::monostate>(value)) return QJsonValue::Null;
  if (const auto* i = std::get_if<std::int32_t>(&value)) return column.type == jet::ColumnType::Double ? double(*i) : *i;
  if (const auto* d = std::get_if<double>(&value)) return *d;
  if (const auto* s = std::get_if<std::string>(&value)) return QString::fromStdString(*s);
  if (const auto* t = std::get_if<jet::DateTime>(&value)) {
    // Milliseconds since 1970-01-01, which is day 25569: day 45291.5 gives 19722.5 days, or
    // 1704024000000.
    return QJsonObject{{"date", std::floor((t->days - 25569) * 86400 * 1000 + 0.5)}};
  }
  // JSON has no undefined value, so a value of a kind not handled above, such as a bool outside a
  // Boolean column, shows up as a mismatch.
  return QJsonValue::Undefined;
}

// Writes a day number as text in the Gregorian calendar. Rounding to whole seconds comes first, so
// a time just short of midnight carries into the next day correctly. The input must not be
// negative, or the remainder would be negative too. Example: 36526.25 gives z = 730425, era 4, doe
// 146037, yoe 399, doy 306 and mp 10, hence 2000-01-01 06:00:00.
std::string DateText(double days) {
  long long seconds = std::llround(days * 86400.0);
  long long z = seconds / 86400 - 25569 + 719468;  // days since 0000-03-01
  const long long secondOfDay = seconds % 86400;
  // 400 years have 146097 days and then the calendar repeats, so the rest is worked out within one
  // such era.
  const long long era = z / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Years are counted from March, which puts the leap day last. Month 0 is March, while 10 and 11
  // are January and February and belong to the next calendar year, hence the 1 added to the year
  // below.
  const long long mp = (5 * doy + 2) / 153;
  const long long day = doy - (153 * mp + 2) / 5 + 1;
  const long long month = mp < 10 ? mp + 3 : mp - 9;
  const long long year = yoe + era * 400 + (month <= 2);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", year, month, day, secondOfDay / 3600,
                secondOfDay / 60 % 60, secondOfDay % 60);
  return text;
}

}  // namespace

void ExpectMdbReaderTable(const QJsonObject& table, const jet::Table& expected) {
  EXPECT_EQ(table.value("name").toString().toStdString(), expected.name);
  EXPECT_EQ(table.value("rowCount").toInt(), static_cast<int>(expected.rows.size()));
  const QJsonArray columns = table.value("columns").toArray();
  ASSERT_EQ(columns.size(), static_cast<qsizetype>(expected.columns.size())) << expected.name;
  for (std::size_t c = 0; c < expected.columns.size(); ++c) {
    const QJsonObject column = columns[static_cast<qsizetype>(c)].toObject();
    EXPECT_EQ(column.value("name").toString().toStdString(), expected.columns[c].name);
    EXPECT_EQ(column.value("type").toString().toStdString(), ReaderTypeName(expected.columns[c].type));
    EXPECT_EQ(column.value("size").toInt(), ReaderSize(expected.columns[c])) << expected.columns[c].name;
  }
  const QJsonArray rows = table.value("rows").toArray();
  ASSERT_EQ(rows.size(), static_cast<qsizetype>(expected.rows.size())) << expected.name;
  int mismatches = 0;
  // The limit is tested between rows, so a row that has begun is reported in full and the count
  // may pass 5. It keeps a badly broken table from flooding the log. Each expected row needs a
  // value for every column.
  for (std::size_t r = 0; r < expected.rows.size() && mismatches < 5; ++r) {
    const QJsonArray row = rows[static_cast<qsizetype>(r)].toArray();
    for (std::size_t c = 0; c < expected.columns.size(); ++c) {
      const QJsonValue want = ReaderValue(expected.columns[c], expected.rows[r][c]);
      const QJsonValue got = row[static_cast<qsizetype>(c)];
      if (got != want) {
        ++mismatches;
        ADD_FAILURE() << expected.name << " row " << r + 1 << " column " << expected.columns[c].name << ": mdb-reader gave "
                      << QJsonDocument(QJsonArray{got}).toJson(QJsonDocument::Compact).left(300).toStdString()
                      << ", wrote "
                      << QJsonDocument(QJsonArray{want}).toJson(QJsonDocument::Compact).left(300).toStdString();
      }
    }
  }
}

void ExpectMdbExportTable(const std::string& path, const jet::Table& expected) {
  const std::vector<CsvRow> rows = ExportWithMdbTools(path, expected.name);
  // One row more than was written, for the header that the next lines compare with the column
  // names.
  ASSERT_EQ(rows.size(), expected.rows.size() + 1) << expected.name;
  ASSERT_EQ(rows[0].size(), expected.columns.size());
  for (std::size_t c = 0; c < expected.columns.size(); ++c) EXPECT_EQ(rows[0][c], expected.columns[c].name);
  int mismatches = 0;
  for (std::size_t r = 0; r < expected.rows.size() && mismatches < 5; ++r) {
    const CsvRow& got = rows[r + 1];
    ASSERT_EQ(got.size(), expected.columns.size()) << expected.name << " row " << r + 1;
    for (std::size_t c = 0; c < expected.columns.size(); ++c) {
      const jet::Column& column = expected.columns[c];
      const jet::Value& value = expected.rows[r][c];
      std::optional<std::string> want;
      // `same` decides the result and `want` is what the message shows. They are set separately
      // because some values cannot be compared as text.
      bool same;
      if (column.type == jet::ColumnType::Boolean) {
        want = std::holds_alternative<bool>(value) && std::get<bool>(value) ? "1" : "0";
        same = got[c] == want;
      } else if (std::holds_alternative<std::monostate>(value)) {
        same = !got[c].has_value();
      } else if (std::holds_alternative<std::string>(value) && std::get<std::string>(value).empty()) {
        // mdb-export leaves an empty text unquoted, just like a NULL.
        want = "";
        same = !got[c].has_value();
      } else if (column.type == jet::ColumnType::Double) {
        const double d = std::holds_alternative<double>(value) ? std::get<double>(value) : std::get<std::int32_t>(value);
        // This text, with six decimals, serves the message alone. The test compares numbers with a
        // relative tolerance, which for 0.0 is zero and so asks for an exact match.
        want = std::to_string(d);
        // mdb-export prints 16 significant digits.
        same = got[c] && std::fabs(std::stod(*got[c]) - d) <= std::fabs(d) * 1e-15;
      } else {
        if (const auto* i = std::get_if<std::int32_t>(&value)) want = std::to_string(*i);
        if (const auto* s = std::get_if<std::string>(&value)) want = *s;
        if (const auto* t = std::get_if<jet::DateTime>(&value)) want = DateText(t->days);
        same = got[c] == want;
      }
      if (!same) {
        ++mismatches;
        ADD_FAILURE() << expected.name << " row " << r + 1 << " column " << column.name << ": mdb-export gave "
                      << (got[c] ? "\"" + got[c]->substr(0, 200) + "\"" : "NULL") << ", wrote "
                      << (want ? "\"" + want->substr(0, 200) + "\"" : "NULL");
      }
    }
  }
}

// Returns the path so that a call can be passed straight to a reader. The folder must exist
// already.
std::string WriteDatabase(const std::string& folder, const std::string& name, const jet::Database& database) {
  const std::string path = folder + "/" + name;
  jet::WriteJet4File(path, database);
  return path;
}

}  // namespace quorvel::testing
