#include "herbdb/jet/recent_pages.h"

#include <algorithm>
#include <array>
#include <memory>

#include "herbdb/jet/jet_error.h"
#include "jetformat/jet_format.h"

namespace quorvel::herbdb {

namespace {

// A run is four pages, 16 KB of Jet 4: a read of it costs about twice one of a page.
constexpr std::uint32_t kPagesPerRun = 4;
// Enough for the runs a row's memos lie in, every column of a table, with room to spare.
constexpr std::size_t kKeptRuns = 16;

struct KeptRun {
  std::uint64_t file = 0;  // the file's serial; 0 for none
  std::uint32_t run = 0;
  std::uint64_t lastUse = 0;
  std::array<std::uint8_t, kPagesPerRun * jetformat::kJet4PageSize> bytes;
};

struct ThreadRuns {
  std::array<KeptRun, kKeptRuns> runs{};
  std::uint64_t uses = 0;
};

}  // namespace

const std::uint8_t* RecentPage(const JetFile& file, std::uint32_t number) {
  thread_local std::unique_ptr<ThreadRuns> threadRuns;
  if (!threadRuns) threadRuns = std::make_unique<ThreadRuns>();
  ThreadRuns& t = *threadRuns;
  const std::uint32_t run = number / kPagesPerRun;
  const std::size_t offset = (number % kPagesPerRun) * file.PageSize();
  KeptRun* oldest = &t.runs[0];
  for (KeptRun& kept : t.runs) {
    if (kept.file == file.Serial() && kept.run == run) {
      kept.lastUse = ++t.uses;
      return kept.bytes.data() + offset;
    }
    if (kept.lastUse < oldest->lastUse) oldest = &kept;
  }
  if (number >= file.PageCount()) throw JetError("page beyond the end of the file");
  const std::uint32_t first = run * kPagesPerRun;
  oldest->file = 0;  // stays empty when the copy fails
  file.CopyPages(first, std::min(kPagesPerRun, file.PageCount() - first), oldest->bytes.data());
  oldest->file = file.Serial();
  oldest->run = run;
  oldest->lastUse = ++t.uses;
  return oldest->bytes.data() + offset;
}

}  // namespace quorvel::herbdb
