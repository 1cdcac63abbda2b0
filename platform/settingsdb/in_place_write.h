#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quorvel::settingsdb {

// Overwrites the existing file at `path` (a local path) with `contents` where it stands:
// for a file its users may write in a folder that takes no new file. The settings file
// keeps its size from one write to the next, so this is one write over the old bytes and
// a flush to the disk, under the file's exclusive lock, which readers wait for. The file
// keeps its owner, group, mode and identity. A crash in the middle leaves a torn file,
// which the reader's authentication refuses as damage.
// Returns 0 or the errno of the step that failed.
int WriteFileInPlace(const std::string& path, std::span<const std::uint8_t> contents);

}  // namespace quorvel::settingsdb
