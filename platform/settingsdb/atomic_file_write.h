#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quorvel::settingsdb {

// What the new file takes on: the mode, and the owner and group of the file it replaces.
struct NewFileAttributes {
  mode_t mode = 0644;
  // Given where the process may give it; an ordinary user cannot give a file away.
  std::optional<uid_t> owner;
  // Must be kept: a new file that cannot carry it is not put in place.
  std::optional<gid_t> group;
};

// Replaces the file at `path` (a local path) with `contents` so that a reader, or the disk
// after a crash, sees the old file or the new one and never a mixture: the bytes go to a
// temporary file in the same folder, reach the disk, and the temporary file is renamed over
// the old one; then the folder's entry is flushed too.
// Each target has one temporary file, "." + its name + ".tmp", used under its own lock, so
// writers at once take turns and a writer killed half-way leaves at most that one file,
// which the next write takes over, or removes when it is another user's.
// Returns 0 or the errno of the step that failed; on failure the old file is as it was and
// no temporary file is left. EACCES, EPERM and EROFS mean that the folder takes no new file
// from this user, or that the new file could not keep the group.
int WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> contents,
                        const NewFileAttributes& attributes);

}  // namespace quorvel::settingsdb
