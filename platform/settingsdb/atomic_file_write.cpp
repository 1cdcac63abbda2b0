#include "settingsdb/atomic_file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "settingsdb/file_descriptor.h"
#include "settingsdb/file_lock.h"

namespace quorvel::settingsdb {

namespace {

// Each turn is lost only to a writer that put its file in place meanwhile.
constexpr int kMostTurns = 1000;

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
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
  FileDescriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.IsOpen()) fsync(fd.Get());
}

// The temporary file, open and locked. The lock goes before the file is closed.
struct HeldFile {
  FileDescriptor file;
  std::optional<FileLock> lock;
};

// Opens the target's temporary file, making it when there is none, and takes its lock.
// While this writer waited, the writer before it may have renamed the file into place;
// then the name holds another file or none, and it starts again. A file left by a killed
// writer is taken over when it is this user's plain file, and removed under its lock
// otherwise (another user's, a file with further names).
int TakeTemporaryFile(const std::string& temporary, HeldFile& held) {
  for (int turn = 0; turn < kMostTurns; ++turn) {
    held.lock.reset();
    held.file.Reset(open(temporary.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600));
    if (!held.file.IsOpen()) {
      // Another user's file that this one may not open could be that user's write under
      // way, so it stays (EACCES); a link stood there is no writer's.
      if (errno != ELOOP) return errno;
      if (unlink(temporary.c_str()) != 0 && errno != ENOENT) return errno;
      continue;
    }
    held.lock.emplace(held.file.Get(), FileLock::Kind::kExclusive);
    struct stat opened {};
    struct stat named {};
    if (fstat(held.file.Get(), &opened) != 0) return errno;
    if (lstat(temporary.c_str(), &named) != 0) {
      if (errno == ENOENT) continue;
      return errno;
    }
    if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) continue;
    if (S_ISREG(opened.st_mode) && opened.st_nlink == 1 && opened.st_uid == geteuid()) return 0;
    if (unlink(temporary.c_str()) != 0) return errno;
  }
  return EBUSY;
}

int KeepAttributes(int fd, const NewFileAttributes& attributes) {
  if (attributes.owner || attributes.group) {
    const uid_t owner = attributes.owner.value_or(static_cast<uid_t>(-1));
    const gid_t group = attributes.group.value_or(static_cast<gid_t>(-1));
    // An ordinary user cannot give the file away, but may give it a group it belongs to.
    if (fchown(fd, owner, group) != 0 && (!attributes.group || fchown(fd, static_cast<uid_t>(-1), group) != 0)) {
      return EPERM;
    }
  }
  // After the owner, which may clear the set-id bits.
  return fchmod(fd, attributes.mode) == 0 ? 0 : errno;
}

int Fill(int fd, std::span<const std::uint8_t> contents, const NewFileAttributes& attributes) {
  if (ftruncate(fd, 0) != 0) return errno;
  if (const int error = WriteAll(fd, contents)) return error;
  if (const int error = KeepAttributes(fd, attributes)) return error;
  return fsync(fd) == 0 ? 0 : errno;
}

// The target's one temporary file: "." + its name + ".tmp", beside it.
std::string TemporaryFileOf(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  return folder + "." + name + ".tmp";
}

}  // namespace

int WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> contents,
                        const NewFileAttributes& attributes) {
  const std::string temporary = TemporaryFileOf(path);
  HeldFile held;
  if (const int error = TakeTemporaryFile(temporary, held)) return error;
  int error = Fill(held.file.Get(), contents, attributes);
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    // Still under its lock, so no other writer is using it.
    unlink(temporary.c_str());
    return error;
  }
  // The new file is in place and complete whatever happens now; flushing the folder makes
  // the rename itself survive a crash, and is all that is left to try.
  held.lock.reset();
  held.file.Close();
  SyncFolder(FolderOf(path));
  return 0;
}

}  // namespace quorvel::settingsdb
