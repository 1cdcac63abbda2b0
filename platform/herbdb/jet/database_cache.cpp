#include "herbdb/jet/database_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <vector>

#include "herbdb/jet/jet_error.h"

namespace quorvel::herbdb {

namespace {

// A few files at most: the program uses one.
constexpr std::size_t kCachedFiles = 4;

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modifiedSeconds = 0;
  long modifiedNanoseconds = 0;

  bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& s) {
  return {s.st_dev, s.st_ino, s.st_size, static_cast<long long>(s.st_mtim.tv_sec), s.st_mtim.tv_nsec};
}

struct CachedFile {
  std::string path;
  FileIdentity identity;
  std::shared_ptr<const JetDatabase> database;
};

std::mutex cacheMutex;
std::vector<CachedFile> cache;  // most recently used last

// Reads the whole file, with the identity of what was read.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, FileIdentity& identity) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat s {};
  bool ok = ::fstat(fd, &s) == 0 && S_ISREG(s.st_mode);
  if (ok) {
    identity = IdentityOf(s);
    bytes.resize(static_cast<std::size_t>(s.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ok = done == bytes.size();
  }
  ::close(fd);
  return ok;
}

}  // namespace

std::shared_ptr<const JetDatabase> OpenJetDatabase(const std::string& localPath) {
  struct stat s {};
  if (::stat(localPath.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return nullptr;
  const FileIdentity current = IdentityOf(s);
  {
    const std::lock_guard lock(cacheMutex);
    for (auto it = cache.begin(); it != cache.end(); ++it) {
      if (it->path != localPath) continue;
      if (it->identity == current) {
        CachedFile hit = std::move(*it);
        cache.erase(it);
        cache.push_back(std::move(hit));
        return cache.back().database;
      }
      cache.erase(it);
      break;
    }
  }

  std::vector<std::uint8_t> bytes;
  FileIdentity identity;
  if (!ReadWholeFile(localPath, bytes, identity)) return nullptr;
  std::shared_ptr<const JetDatabase> database;
  try {
    database = std::make_shared<const JetDatabase>(std::move(bytes));
  } catch (const JetError&) {
    return nullptr;
  }
  const std::lock_guard lock(cacheMutex);
  if (cache.size() >= kCachedFiles) cache.erase(cache.begin());
  cache.push_back({localPath, identity, database});
  return database;
}

void ForgetCachedDatabases() {
  const std::lock_guard lock(cacheMutex);
  cache.clear();
}

}  // namespace quorvel::herbdb
