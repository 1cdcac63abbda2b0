// The multi-field search on synthetic files of 10,000 and 50,000 medicines: the statement
// RunAdvancedSearch builds from the real main window's fields, run by the program's engine
// with every hit read whole, beside libmdbsql running the same condition on the same file
// and fetching the same rows. Both engines must find the same hits.
//
// Searching, each engine keeps what it keeps between statements: the program's engine the
// file it has read, libmdbsql its open file. The empty search is timed from nothing: the
// program's engine forgets the file and libmdbsql opens it in every iteration.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>

#include "advanced_search_fields.h"
#include "bench_main_form.h"
#include "herbdb/jet/database_cache.h"
#include "mdb_peer.h"
#include "search_statement.h"
#include "synthetic_program_folder.h"
#include "unexpected_boxes.h"

namespace {

using namespace quorvel;
using namespace quorvel::bench;

enum class FileRead { kCached, kEveryIteration };

// Each engine's hits, by file and condition, from the last time it searched: each side
// checks its hits against the other's, searching with the other engine once when needed.
using HitsKey = std::pair<int, std::string>;
std::map<HitsKey, int>& ProgramHits() {
  static std::map<HitsKey, int> hits;
  return hits;
}
std::map<HitsKey, int>& PeerHits() {
  static std::map<HitsKey, int> hits;
  return hits;
}

std::string MdbSqlQuery(const SearchFields& fields) {
  return MdbSqlDisplaySelect() + " where " + MdbSqlCondition(fields);
}

int ProgramSearchOnce(int medicines, const SearchFields& fields) {
  MainForm& form = BenchMainForm(medicines);
  FillAdvancedFields(form, fields);
  return RunSearchStatement(form);
}

int PeerSearchOnce(int medicines, const SearchFields& fields) {
  std::string error;
  return MdbSqlFile(SyntheticHerbFile(medicines)).Run(MdbSqlQuery(fields), error);
}

// Records this engine's hits and checks them: every medicine for the empty search, else
// as many as the other engine finds.
void ReportHits(benchmark::State& state, const SearchFields& fields, int hits, std::map<HitsKey, int>& own,
                std::map<HitsKey, int>& other, int (*searchOther)(int, const SearchFields&)) {
  const int medicines = static_cast<int>(state.range(0));
  const HitsKey key{medicines, MdbSqlCondition(fields)};
  own[key] = hits;
  if (hits <= 0) return state.SkipWithError("no hits");
  if (fields.empty()) {
    if (hits != medicines) return state.SkipWithError("not every medicine is a hit");
  } else {
    auto found = other.find(key);
    if (found == other.end()) found = other.emplace(key, searchOther(medicines, fields)).first;
    if (hits != found->second) return state.SkipWithError("the engines disagree on the hits");
  }
  state.counters["hits"] = hits;
}

void ProgramSearch(benchmark::State& state, const SearchFields& fields, FileRead read) {
  MainForm& form = BenchMainForm(static_cast<int>(state.range(0)));
  FillAdvancedFields(form, fields);
  if (!ConditionsAgree(form, fields)) return state.SkipWithError("the program builds another condition");
  int hits = RunSearchStatement(form);
  for (auto _ : state) {
    if (read == FileRead::kEveryIteration) {
      state.PauseTiming();
      herbdb::ForgetCachedDatabases();
      state.ResumeTiming();
    }
    hits = RunSearchStatement(form);
  }
  if (const auto box = TakeUnexpectedBox()) return state.SkipWithError(box->c_str());
  ReportHits(state, fields, hits, ProgramHits(), PeerHits(), PeerSearchOnce);
}

void MdbSqlSearch(benchmark::State& state, const SearchFields& fields, FileRead read) {
  const std::string file = SyntheticHerbFile(static_cast<int>(state.range(0)));
  const std::string query = MdbSqlQuery(fields);
  std::string error;
  int rows = 0;
  if (read == FileRead::kCached) {
    MdbSqlFile mdb(file);
    if (!mdb.IsOpen()) return state.SkipWithError("libmdbsql cannot open the file");
    for (auto _ : state) rows = mdb.Run(query, error);
  } else {
    for (auto _ : state) rows = MdbSqlFile(file).Run(query, error);
  }
  if (rows < 0) return state.SkipWithError(error.c_str());
  ReportHits(state, fields, rows, PeerHits(), ProgramHits(), ProgramSearchOnce);
}

void BM_PatternSearch(benchmark::State& state) { ProgramSearch(state, PatternSearchFields(), FileRead::kCached); }
BENCHMARK(BM_PatternSearch)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_MdbSqlPatternSearch(benchmark::State& state) { MdbSqlSearch(state, PatternSearchFields(), FileRead::kCached); }
BENCHMARK(BM_MdbSqlPatternSearch)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_TwelveFieldSearch(benchmark::State& state) {
  ProgramSearch(state, TwelveFieldSearchFields(), FileRead::kCached);
}
BENCHMARK(BM_TwelveFieldSearch)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_MdbSqlTwelveFieldSearch(benchmark::State& state) {
  MdbSqlSearch(state, TwelveFieldSearchFields(), FileRead::kCached);
}
BENCHMARK(BM_MdbSqlTwelveFieldSearch)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_EmptySearchFirstRead(benchmark::State& state) {
  ProgramSearch(state, EmptySearchFields(), FileRead::kEveryIteration);
}
BENCHMARK(BM_EmptySearchFirstRead)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_MdbSqlEmptySearch(benchmark::State& state) {
  MdbSqlSearch(state, EmptySearchFields(), FileRead::kEveryIteration);
}
BENCHMARK(BM_MdbSqlEmptySearch)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
