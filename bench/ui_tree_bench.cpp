// Filling and reading a tree box the way the category tree does it: a dozen categories
// with their medicines, added one item at a time by index.

#include <benchmark/benchmark.h>

#include "bench_application.h"
#include "text/gbk.h"
#include "ui/form_loader.h"
#include "ui/operations.h"

namespace {

quorvel::ui::TreeBox& BenchTree() {
  static quorvel::ui::TreeBox* tree = [] {
    quorvel::bench::EnsureBenchApplication();
    const QByteArray form = R"({"window": {"name": "窗口1", "title": "bench", "width": 400, "height": 400},
      "controls": [{"name": "树型框1", "kind": "TreeBox", "left": 0, "top": 0, "width": 200, "height": 300,
                    "tabStop": true, "buttons": true, "lines": true, "rootLines": true}]})";
    quorvel::ui::Window& window = quorvel::ui::LoadStartWindow(form, {});
    return &window.Get<quorvel::ui::TreeBox>("树型框1");
  }();
  return *tree;
}

// 11 categories, the medicines spread over them, then every text read back by index.
void BM_FillAndReadCategoryTree(benchmark::State& state) {
  quorvel::ui::TreeBox& tree = BenchTree();
  const int medicines = static_cast<int>(state.range(0));
  const quorvel::GbkString category = quorvel::Gbk("解表药");
  const quorvel::GbkString medicine = quorvel::Gbk("麻黄");
  for (auto _ : state) {
    quorvel::ui::ClearTree(tree);
    for (int c = 0; c < 11; ++c) {
      const int parent = quorvel::ui::AddTreeItem(tree, std::nullopt, category, 0);
      for (int m = c; m < medicines; m += 11) quorvel::ui::AddTreeItem(tree, parent, medicine, 1, 2);
    }
    std::size_t bytes = 0;
    for (int i = 0; i < quorvel::ui::GetTreeItemCount(tree); ++i) bytes += quorvel::ui::GetTreeItemText(tree, i).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations() * (medicines + 11));
}
BENCHMARK(BM_FillAndReadCategoryTree)->Arg(100)->Arg(600)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
