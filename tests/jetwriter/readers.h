#pragma once

// The readers the Jet writer's files are checked with, none of them ours: mdbtools' command
// line tools and the npm package mdb-reader (through node/read_back.mjs).

#include <QJsonObject>
#include <optional>
#include <string>
#include <vector>

#include "jet_writer.h"

namespace quorvel::testing {

struct CommandResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs a program (first element: its path) with a UTF-8 locale and captures its output.
CommandResult RunCommand(const std::vector<std::string>& argv);

// Paths of the readers, found when the build was configured; a missing one fails the test.
std::string MdbTool(const std::string& name);  // "mdb-export", "mdb-schema", ...

// mdb-reader's view of the file, as node/read_back.mjs prints it. Fails the test, saying
// which, and returns an empty object when node or mdb-reader is not installed or cannot
// read the file.
QJsonObject ReadWithMdbReader(const std::string& path);

// mdb-export's CSV of one table, header row first. A NULL is std::nullopt; an empty text "".
using CsvRow = std::vector<std::optional<std::string>>;
std::vector<CsvRow> ExportWithMdbTools(const std::string& path, const std::string& table);

// What mdb-reader must give for a table written from `table`, in read_back.mjs's form.
void ExpectMdbReaderTable(const QJsonObject& table, const jet::Table& expected);
// What mdb-export must print for `expected`. It prints an empty text as it prints a NULL.
void ExpectMdbExportTable(const std::string& path, const jet::Table& expected);

// Writes `database` into a file in `folder` and returns its path.
std::string WriteDatabase(const std::string& folder, const std::string& name, const jet::Database& database);

}  // namespace quorvel::testing
