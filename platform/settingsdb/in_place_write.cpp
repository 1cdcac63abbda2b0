/*
 * Replaces a regular file's bytes without changing its inode: open, lock, check, write from offset
 * 0, cut any surplus, flush, unlock, close.
 */
#include "settingsdb/in_place_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "settingsdb/file_descriptor.h"
#include "settingsdb/file_lock.h"

namespace quorvel::settingsdb {

namespace {
int WriteAllAt(int fd, std::span<const std::uint8_t> contents) {
  std::size_t done = 0;
  // pwrite may take fewer bytes than asked: of 100, a first call that writes 60 leaves 40 to write
  // from offset 60.
  while (done < contents.size()) {
    const ssize_t n = pwrite(fd, contents.data() + done, contents.size() - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}
}  // namespace

int WriteFileInPlace(const std::string& path, std::span<const std::uint8_t> contents) {
  // No O_TRUNC: it would empty the file before the lock is held, under a reader's hands.
  FileDescriptor file(open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
  if (!file.IsOpen()) return errno;
  int error = 0;
  {
    const FileLock lock(file.Get(), FileLock::Kind::kExclusive);
    struct stat status {};
    if (fstat(file.Get(), &status) != 0) return errno;
    if (!S_ISREG(status.st_mode)) return EINVAL;
    error = WriteAllAt(file.Get(), contents);
    // Only a table of another shape changes the size; then the old tail goes too.
    if (error == 0 && static_cast<std::uintmax_t>(status.st_size) > contents.size() &&
        ftruncate(file.Get(), static_cast<off_t>(contents.size())) != 0) {
      error = errno;
    }
    if (error == 0 && fsync(file.Get()) != 0) error = errno;
  }
  // The inner block has ended, so the lock is dropped while the descriptor is still open. A close
  // error counts only if nothing failed earlier.
  const int closed = file.Close();
  return error != 0 ? error : closed;
}

}  // namespace quorvel::settingsdb
