// The lookup by name on the synthetic file of 10,000 medicines, for a name from the middle
// of the table: the exact-name statement through the database units as every keystroke in
// the name box sends it, and SearchByName on the real main window until the pane shows the
// record, beside libmdbsql opening the file and running the nearest query it takes.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <string>

#include "bench_main_form.h"
#include "mdb_peer.h"
#include "record_display.h"
#include "synthetic_program_folder.h"
#include "text/text_operations.h"
#include "unexpected_boxes.h"

namespace {

using namespace quorvel;
using namespace quorvel::bench;

// The file of the lookups that have no argument of their own.
constexpr int kLookupMedicines = 10000;

// The name of the medicine in the middle of the table, so a lookup scans past half of it.
GbkString LookupName(int medicines) {
  herbdb::Connection connection;
  herbdb::RecordSet recordSet;
  herbdb::ConnectAccessDatabase(connection, Gbk(SyntheticHerbFile(medicines)), ShippedHerbPassword());
  herbdb::UseConnection(recordSet, connection);
  herbdb::OpenRecordSet(recordSet, Gbk("select 药物名称 from drug_zb where 编号=" + std::to_string(medicines / 2)),
                        herbdb::kSourceSql);
  GbkString name;
  herbdb::ReadFieldText(recordSet, 0, name);
  return name;
}

GbkString ExactNameStatement(const GbkString& name) {
  return DrugSelectText() + Gbk("药物名称='") + DoubleSingleQuotes(name) + "'";
}

// The record display's reads: every field and its name.
void ReadRecord(herbdb::RecordSet& recordSet, benchmark::State& state) {
  GbkString text;
  const int fields = herbdb::FieldCount(recordSet);
  for (int i = 0; i < fields; ++i) {
    herbdb::ReadFieldText(recordSet, i, text);
    benchmark::DoNotOptimize(herbdb::GetFieldName(recordSet, i));
  }
  if (fields != 12) state.SkipWithError("the record select gave no twelve fields");
}

void BM_KeystrokeLookup(benchmark::State& state) {
  const GbkString file = Gbk(SyntheticHerbFile(kLookupMedicines));
  const GbkString statement = ExactNameStatement(LookupName(kLookupMedicines));
  herbdb::Connection connection;
  herbdb::RecordSet recordSet;
  for (auto _ : state) {
    if (!herbdb::ConnectAccessDatabase(connection, file, ShippedHerbPassword())) {
      return state.SkipWithError("no connection");
    }
    herbdb::UseConnection(recordSet, connection);
    herbdb::OpenRecordSet(recordSet, statement, herbdb::kSourceSql);
    if (herbdb::RecordCount(recordSet) <= 0) return state.SkipWithError("name not found");
    herbdb::MoveToRecord(recordSet, 0);
    ReadRecord(recordSet, state);
  }
}
BENCHMARK(BM_KeystrokeLookup)->Unit(benchmark::kMillisecond);

// SearchByName as the window runs it, bound to 按钮7's click, then the events its writes
// left for the window (the pane's layout and paint), as the user waits for both.
void BM_VisibleLookup(benchmark::State& state) {
  const int medicines = static_cast<int>(state.range(0));
  MainForm& form = BenchMainForm(medicines);
  auto* searchButton = qobject_cast<QAbstractButton*>(form.按钮7.Widget());
  if (searchButton == nullptr) return state.SkipWithError("按钮7 is no button");
  const GbkString name = LookupName(medicines);
  form.编辑框1.SetText(name);
  QApplication::processEvents();
  for (auto _ : state) {
    searchButton->click();
    QApplication::processEvents();
  }
  if (const auto box = TakeUnexpectedBox()) return state.SkipWithError(box->c_str());
  if (form.编辑框2.Text().rfind(Gbk("【药物名称】：") + name + "\r\n\r\n", 0) != 0) {
    state.SkipWithError("the pane does not show the medicine");
  }
}
BENCHMARK(BM_VisibleLookup)->Arg(10000)->Unit(benchmark::kMillisecond);

// libmdbsql has no quoted aliases and no &: it selects the thirteen columns themselves.
void BM_MdbSqlKeystrokeLookup(benchmark::State& state) {
  const std::string file = SyntheticHerbFile(kLookupMedicines);
  const std::string query =
      MdbSqlDisplaySelect() + " where [药物名称] = '" + GbkToUtf8(LookupName(kLookupMedicines)) + "'";
  std::string error;
  for (auto _ : state) {
    const int rows = MdbSqlFile(file).Run(query, error);
    if (rows < 0) return state.SkipWithError(error.c_str());
    if (rows != 1) return state.SkipWithError("libmdbsql found no row");
  }
}
BENCHMARK(BM_MdbSqlKeystrokeLookup)->Unit(benchmark::kMillisecond);

}  // namespace
