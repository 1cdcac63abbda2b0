#include "settingsdb/file_rewrite.h"

#include <sys/stat.h>

#include <cerrno>

#include "settingsdb/atomic_file_write.h"
#include "settingsdb/in_place_write.h"

namespace quorvel::settingsdb {

namespace {
// The folder takes no new file from this user (no right, a read-only mount, no room or
// quota for a second copy), or the new file could not carry the old one's group.
bool NeedsWritingInPlace(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOSPC:
    case EDQUOT: return true;
    default: return false;
  }
}
}  // namespace

int RewriteFile(const std::string& path, std::span<const std::uint8_t> contents) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return errno;
  const int error = WriteFileAtomically(path, contents, {status.st_mode & 07777, status.st_uid, status.st_gid});
  return NeedsWritingInPlace(error) ? WriteFileInPlace(path, contents) : error;
}

}  // namespace quorvel::settingsdb
