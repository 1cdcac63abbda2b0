#include "settingsdb/atomic_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace quorvel::settingsdb {

namespace {
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int WriteAll(int fd, std::span<const std::uint8_t> contents) {
  std::size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}
}  // namespace

int WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> contents, mode_t mode, uid_t owner,
                        gid_t group) {
  const std::string folder = FolderOf(path);
  std::string temporary = folder + "/." + NameOf(path) + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return errno;

  int error = WriteAll(fd, contents);
  if (error == 0 && fchmod(fd, mode) != 0) error = errno;
  // Keeps the old file's owner when root rewrites it; an ordinary user cannot, and need not.
  if (error == 0 && (owner != static_cast<uid_t>(-1) || group != static_cast<gid_t>(-1))) {
    [[maybe_unused]] const int ignored = fchown(fd, owner, group);
  }
  if (error == 0 && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    return error;
  }
  // The new file is in place and complete whatever happens now; flushing the folder makes
  // the rename itself survive a crash, and is all that is left to try.
  SyncFolder(folder);
  return 0;
}

}  // namespace quorvel::settingsdb
