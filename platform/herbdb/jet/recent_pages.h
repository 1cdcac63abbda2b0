#pragma once

// Pages read for a file's long values (memos), the last few runs of each thread kept: the
// memos of neighbouring rows lie on the same or nearby pages, so a pass over a table reads
// each page once. The pages are copied out of the file (JetFile::CopyPages) a short run at a
// time, fewer reads than page by page, and decoding memos leaves no other page of the file
// in memory.

#include <cstdint>

#include "herbdb/jet/jet_file.h"

namespace quorvel::herbdb {

// The page's bytes, valid until the thread's next call. Throws JetError as CopyPages does.
const std::uint8_t* RecentPage(const JetFile& file, std::uint32_t number);

}  // namespace quorvel::herbdb
