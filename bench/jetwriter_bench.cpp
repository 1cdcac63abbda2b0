// Writing synthetic herb databases of 10,000 and 50,000 medicines with the Jet writer.

#include <benchmark/benchmark.h>

#include "jet_writer.h"
#include "synthetic_herbs.h"

namespace {

void BM_WriteSyntheticHerbDatabase(benchmark::State& state) {
  // Built once outside the loop, so the timing covers WriteJet4 and not the making of the
  // medicines.
  const quorvel::jet::Database database =
      quorvel::synthetic::MakeSyntheticHerbDatabase({static_cast<int>(state.range(0)), 1, "基准测试"});
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<std::uint8_t> file = quorvel::jet::WriteJet4(database);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  // Decimal megabytes of the last file written: 25,000,000 bytes show as 25.
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  // The total over all iterations, from which the library works out bytes per second.
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_WriteSyntheticHerbDatabase)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
