// The category tree of the simple search on synthetic files of 10,000 and 50,000 medicines:
// the program's FillCategoryTree on the real main window's tree, the file already read (as
// 普通查询 refills it) and read anew (as at start-up), beside libmdb reading every row of
// drug_zb as text (what mdb-export does).
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench_main_form.h"
#include "category_tree.h"
#include "herbdb/jet/database_cache.h"
#include "mdb_peer.h"
#include "synthetic_program_folder.h"
#include "ui/operations.h"
#include "unexpected_boxes.h"

namespace {

using namespace quorvel;
using namespace quorvel::bench;

// The synthetic files' categories, one tree item each beside the medicines.
constexpr int kCategories = 11;

void EmptyTree(MainForm& form) {
  ui::ClearTree(form.树型框1);
  QApplication::processEvents();
}

// The fill, then the events it left for the window (the tree's layout and paint), as the
// user waits for both.
void FillTree(MainForm& form) {
  FillCategoryTree(form.数据库连接1, form.记录集1, form.树型框1);
  QApplication::processEvents();
}

void CheckTree(benchmark::State& state, MainForm& form, int medicines) {
  if (const auto box = TakeUnexpectedBox()) return state.SkipWithError(box->c_str());
  if (ui::GetTreeItemCount(form.树型框1) != medicines + kCategories) {
    state.SkipWithError("the tree does not hold every category and medicine");
  }
}

// Emptying the tree and forgetting the file are the benchmark's own preparation: paused.
void BenchmarkFill(benchmark::State& state, bool firstRead) {
  const int medicines = static_cast<int>(state.range(0));
  MainForm& form = BenchMainForm(medicines);
  EmptyTree(form);
  FillTree(form);
  for (auto _ : state) {
    state.PauseTiming();
    EmptyTree(form);
    if (firstRead) herbdb::ForgetCachedDatabases();
    state.ResumeTiming();
    FillTree(form);
  }
  CheckTree(state, form, medicines);
  state.SetItemsProcessed(state.iterations() * medicines);
}

void BM_CategoryTreeFill(benchmark::State& state) { BenchmarkFill(state, false); }
BENCHMARK(BM_CategoryTreeFill)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_StartUpFill(benchmark::State& state) { BenchmarkFill(state, true); }
BENCHMARK(BM_StartUpFill)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_MdbReadTable(benchmark::State& state) {
  const int medicines = static_cast<int>(state.range(0));
  const std::string file = SyntheticHerbFile(medicines);
  for (auto _ : state) {
    if (ExportTableWithMdb(file, "drug_zb") != medicines) return state.SkipWithError("libmdb did not read every row");
  }
  state.SetItemsProcessed(state.iterations() * medicines);
}
BENCHMARK(BM_MdbReadTable)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
