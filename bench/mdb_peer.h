#pragma once

// mdbtools on the benchmarks' files, the peers the program is measured against: libmdb
// reading a whole table as mdb-export does, and libmdbsql running a query. Their texts are
// UTF-8.

#include <memory>
#include <string>

namespace quorvel::bench {

// mdb-export's work for one table without the printing: opens the file, binds every column
// with mdb-export's bind size and fetches every row, which converts each value to text.
// The rows read; -1 when the file or the table cannot be opened.
int ExportTableWithMdb(const std::string& file, const char* table);

// libmdbsql holding one file open.
class MdbSqlFile {
 public:
  explicit MdbSqlFile(const std::string& file);
  ~MdbSqlFile();
  MdbSqlFile(const MdbSqlFile&) = delete;
  MdbSqlFile& operator=(const MdbSqlFile&) = delete;

  bool IsOpen() const;
  // Runs the query to its end: every row fetched, each selected column bound as text. The
  // rows fetched, or -1 with the engine's message in `error`.
  int Run(const std::string& query, std::string& error);

 private:
  struct Session;
  std::unique_ptr<Session> session_;
};

// The display columns of drug_zb for libmdbsql, from "select" to "from drug_zb": it has no
// quoted aliases and no &, so it selects 植物形态1 and 植物形态2 apart (thirteen columns),
// and it takes Chinese names only in brackets.
std::string MdbSqlDisplaySelect();

}  // namespace quorvel::bench
