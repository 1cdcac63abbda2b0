/*
 * Waits for the flock in the constructor and drops it in the destructor only if it was granted.
 */
#include "settingsdb/file_lock.h"

#include <sys/file.h>

#include <cerrno>

namespace quorvel::settingsdb {

namespace {
bool Lock(int fd, int operation) {
  while (flock(fd, operation) != 0) {
    // A signal can interrupt the wait, so EINTR asks again.
    if (errno != EINTR) return false;
  }
  return true;
}
}  // namespace

FileLock::FileLock(int fd, Kind kind) : fd_(fd), held_(Lock(fd, kind == Kind::kShared ? LOCK_SH : LOCK_EX)) {}

FileLock::~FileLock() {
  if (held_) flock(fd_, LOCK_UN);
}

}  // namespace quorvel::settingsdb
