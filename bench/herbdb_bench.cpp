// The herb database on the generated 10,000-medicine file: the lookup every keystroke in
// the name box makes, the advanced search over all rows and the category tree's fill, and
// beside them mdbtools' own SQL engine on the same file with the nearest queries it runs.
#include <glib.h>
#include <mdbsql.h>
#include <mdbtools.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "herbdb/jet/database_cache.h"
#include "herbdb/units/database_units.h"
#include "program_settings.h"

namespace {

using namespace quorvel;
using namespace quorvel::herbdb;

const std::string kFile = QUORVEL_HERB_BENCH_FILE;

GbkString Password() { return ReadProgramSettings(QUORVEL_HERB_BENCH_SETTINGS).herbDatabasePassword; }

GbkString RecordSelect() {
  return Gbk(
      "select 药物名称 as '【药物名称】：',类别 as '【类    别】：',英文名称 as '【英文名称】：',别名 as "
      "'【别    名】：',来源 as '【来    源】：',植物形态1&植物形态2 as '【植物形态】：',生长地 as "
      "'【生 长 地】：',采制 as '【采    制】：',化学成分 as '【化学成分】：',性味 as '【性    味】：',功能主治 as "
      "'【功能主治】：',附注 as '【附    注】：'  from drug_zb where ");
}

// A medicine's name from the middle of the table, so a lookup scans past half of it.
GbkString LookupName() {
  static const GbkString name = [] {
    Connection connection;
    RecordSet recordSet;
    ConnectAccessDatabase(connection, Gbk(kFile), Password());
    UseConnection(recordSet, connection);
    OpenRecordSet(recordSet, Gbk("select 药物名称 from drug_zb where 编号=5000"), kSourceSql);
    GbkString text;
    ReadFieldText(recordSet, 0, text);
    return text;
  }();
  return name;
}

// The record display's reads: every field and its name.
void ReadRecord(RecordSet& recordSet, benchmark::State& state) {
  GbkString text;
  const int fields = FieldCount(recordSet);
  for (int i = 0; i < fields; ++i) {
    ReadFieldText(recordSet, i, text);
    benchmark::DoNotOptimize(GetFieldName(recordSet, i));
  }
  if (fields != 12) state.SkipWithError("the record select gave no twelve fields");
}

void BM_KeystrokeLookup(benchmark::State& state) {
  const GbkString password = Password();
  const GbkString statement = RecordSelect() + Gbk("药物名称='") + LookupName() + "'";
  Connection connection;
  RecordSet recordSet;
  for (auto _ : state) {
    if (!ConnectAccessDatabase(connection, Gbk(kFile), password)) state.SkipWithError("no connection");
    UseConnection(recordSet, connection);
    OpenRecordSet(recordSet, statement, kSourceSql);
    if (RecordCount(recordSet) <= 0) state.SkipWithError("name not found");
    MoveToRecord(recordSet, 0);
    ReadRecord(recordSet, state);
  }
}
BENCHMARK(BM_KeystrokeLookup)->Unit(benchmark::kMillisecond);

void BM_AdvancedSearchAll(benchmark::State& state) {
  const GbkString password = Password();
  const GbkString statement = RecordSelect() + Gbk("药物名称 like '%%'");
  Connection connection;
  RecordSet recordSet;
  GbkString text;
  for (auto _ : state) {
    ConnectAccessDatabase(connection, Gbk(kFile), password);
    UseConnection(recordSet, connection);
    OpenRecordSet(recordSet, statement, kSourceSql);
    const int count = RecordCount(recordSet);
    if (count != 10000) state.SkipWithError("not every medicine found");
    MoveFirst(recordSet);
    ReadRecord(recordSet, state);
    for (int i = 0; i < count; ++i) {
      ReadFieldText(recordSet, 0, text);
      MoveNext(recordSet);
    }
    CloseRecordSet(recordSet);
    CloseConnection(connection);
  }
}
BENCHMARK(BM_AdvancedSearchAll)->Unit(benchmark::kMillisecond);

void CategoryFill(benchmark::State& state) {
  Connection connection;
  RecordSet recordSet;
  GbkString text;
  ConnectAccessDatabase(connection, Gbk(kFile), Password());
  UseConnection(recordSet, connection);
  OpenRecordSet(recordSet, Gbk("drug_lb"), kSourceTable);
  std::vector<GbkString> categories;
  MoveFirst(recordSet);
  for (int i = RecordCount(recordSet); i > 0; --i) {
    ReadFieldText(recordSet, 1, text);
    categories.push_back(text);
    MoveNext(recordSet);
  }
  CloseRecordSet(recordSet);
  int medicines = 0;
  for (const GbkString& category : categories) {
    OpenRecordSet(recordSet, Gbk("select 药物名称,类别 from drug_zb where 类别='") + category + "'", kSourceSql);
    for (MoveFirst(recordSet); !IsPastLastRecord(recordSet); MoveNext(recordSet)) {
      ReadFieldText(recordSet, 0, text);
      ++medicines;
    }
    CloseRecordSet(recordSet);
  }
  CloseConnection(connection);
  if (medicines != 10000) state.SkipWithError("the categories do not hold every medicine");
}

void BM_CategoryFill(benchmark::State& state) {
  for (auto _ : state) CategoryFill(state);
}
BENCHMARK(BM_CategoryFill)->Unit(benchmark::kMillisecond);

// The first fill after start-up, when the file has not been read yet.
void BM_CategoryFillFirstRead(benchmark::State& state) {
  for (auto _ : state) {
    ForgetCachedDatabases();
    CategoryFill(state);
  }
}
BENCHMARK(BM_CategoryFillFirstRead)->Unit(benchmark::kMillisecond)->Iterations(5);

// mdbtools' SQL engine: it has no quoted aliases and no &, so it selects the thirteen
// columns themselves, in brackets (it takes no bare Chinese names); its text is UTF-8.
std::string MdbSqlColumns() {
  return "select [药物名称],[类别],[英文名称],[别名],[来源],[植物形态1],[植物形态2],[生长地],[采制],[化学成分],[性味],"
         "[功能主治],[附注] from drug_zb";
}

// Runs the query to its end, as a record set that knows its count does; reads every
// column of the first row and the first column of the others.
int RunMdbSql(const std::string& query, benchmark::State& state) {
  MdbSQL* sql = mdb_sql_init();
  if (!mdb_sql_open(sql, const_cast<char*>(kFile.c_str()))) state.SkipWithError("mdbsql cannot open the file");
  int rows = 0;
  if (!mdb_sql_run_query(sql, query.c_str()) || mdb_sql_has_error(sql)) {
    state.SkipWithError(mdb_sql_last_error(sql));
  } else {
    while (mdb_sql_fetch_row(sql, sql->cur_table)) {
      const unsigned columns = rows == 0 ? sql->num_columns : 1;
      for (unsigned j = 0; j < columns; ++j) benchmark::DoNotOptimize(g_ptr_array_index(sql->bound_values, j));
      ++rows;
    }
  }
  mdb_sql_exit(sql);
  return rows;
}

void BM_MdbSqlKeystrokeLookup(benchmark::State& state) {
  const std::string query = MdbSqlColumns() + " where [药物名称] = '" + GbkToUtf8(LookupName()) + "'";
  for (auto _ : state) {
    if (RunMdbSql(query, state) != 1) state.SkipWithError("mdbsql found no row");
  }
}
BENCHMARK(BM_MdbSqlKeystrokeLookup)->Unit(benchmark::kMillisecond);

void BM_MdbSqlAdvancedSearchAll(benchmark::State& state) {
  const std::string query = MdbSqlColumns() + " where [药物名称] like '%'";
  for (auto _ : state) {
    if (RunMdbSql(query, state) != 10000) state.SkipWithError("mdbsql did not find every medicine");
  }
}
BENCHMARK(BM_MdbSqlAdvancedSearchAll)->Unit(benchmark::kMillisecond);

}  // namespace
