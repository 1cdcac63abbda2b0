#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quorvel::settingsdb {

// Writes the existing file at `path` (a local path) anew with `contents`, keeping its group
// and permission bits, and its owner where this user may give it: as a new file renamed
// over the old one (atomic_file_write.h), or, where the folder takes no new file from this
// user or the new file could not keep the group, over the old bytes in place
// (in_place_write.h). Returns 0 or the errno of the step that failed.
int RewriteFile(const std::string& path, std::span<const std::uint8_t> contents);

}  // namespace quorvel::settingsdb
