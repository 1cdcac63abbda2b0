#include "mdb_peer.h"

// mdbtools.h includes glib.h inside extern "C", which C++ cannot take unless it came first.
#include <glib.h>
#include <mdbsql.h>
#include <mdbtools.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace quorvel::bench {

namespace {
// mdb-export's own bind size: room for any memo of the herb tables.
constexpr int kExportBindSize = 200000;
}  // namespace

int ExportTableWithMdb(const std::string& file, const char* tableName) {
  MdbHandle* mdb = mdb_open(file.c_str(), MDB_NOFLAGS);
  if (mdb == nullptr) return -1;
  mdb_set_bind_size(mdb, kExportBindSize);
  int rows = -1;
  if (MdbTableDef* table = mdb_read_table_by_name(mdb, const_cast<gchar*>(tableName), MDB_TABLE)) {
    mdb_read_columns(table);
    mdb_rewind_table(table);
    std::vector<std::vector<char>> values(table->num_cols, std::vector<char>(kExportBindSize));
    std::vector<int> lengths(table->num_cols);
    for (unsigned i = 0; i < table->num_cols; ++i) {
      mdb_bind_column(table, static_cast<int>(i) + 1, values[i].data(), &lengths[i]);
    }
    rows = 0;
    while (mdb_fetch_row(table)) {
      benchmark::DoNotOptimize(lengths.data());
      ++rows;
    }
    mdb_free_tabledef(table);
  }
  mdb_close(mdb);
  return rows;
}

struct MdbSqlFile::Session {
  MdbSQL* sql = mdb_sql_init();
  bool open = false;
};

MdbSqlFile::MdbSqlFile(const std::string& file) : session_(std::make_unique<Session>()) {
  session_->open = mdb_sql_open(session_->sql, const_cast<char*>(file.c_str())) != nullptr;
}

MdbSqlFile::~MdbSqlFile() { mdb_sql_exit(session_->sql); }

bool MdbSqlFile::IsOpen() const { return session_->open; }

int MdbSqlFile::Run(const std::string& query, std::string& error) {
  MdbSQL* sql = session_->sql;
  int rows = -1;
  if (mdb_sql_run_query(sql, query.c_str()) == nullptr || mdb_sql_has_error(sql)) {
    error = mdb_sql_last_error(sql);
  } else {
    rows = 0;
    while (mdb_sql_fetch_row(sql, sql->cur_table)) {
      for (unsigned j = 0; j < sql->num_columns; ++j) benchmark::DoNotOptimize(g_ptr_array_index(sql->bound_values, j));
      ++rows;
    }
  }
  // Frees the query's table and bindings; the file stays open for the next query.
  mdb_sql_reset(sql);
  return rows;
}

std::string MdbSqlDisplaySelect() {
  return "select [药物名称],[类别],[英文名称],[别名],[来源],[植物形态1],[植物形态2],[生长地],[采制],[化学成分],[性味],"
         "[功能主治],[附注] from drug_zb";
}

}  // namespace quorvel::bench
