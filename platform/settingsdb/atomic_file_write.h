#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

namespace quorvel::settingsdb {

// Replaces the file at `path` (a local path) with `contents` so that a reader, or the disk
// after a crash, sees the old file or the new one and never a mixture: the bytes go to a
// temporary file in the same folder, reach the disk, and the temporary file is renamed over
// the old one; then the folder's entry is flushed too. The new file gets `mode` and, where
// the process may give it, the owner and group (-1 keeps the process's own).
// Returns 0 or the errno of the step that failed; on failure the old file is as it was.
int WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> contents, mode_t mode,
                        uid_t owner = static_cast<uid_t>(-1), gid_t group = static_cast<gid_t>(-1));

}  // namespace quorvel::settingsdb
