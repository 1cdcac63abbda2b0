/*
 * Opens Jet databases by path and shares them through a short list guarded by one mutex. A lookup
 * takes the file's current identity, returns the listed database if it still matches, and
 * otherwise opens the file outside the lock and appends it. Callers hold shared pointers, so
 * dropping an entry does not destroy a database still in use.
 */
#include "herbdb/jet/database_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <vector>

#include "herbdb/jet/jet_error.h"
#include "herbdb/jet/mapped_file.h"

namespace quorvel::herbdb {

namespace {

// A few files at most: the program uses one.
constexpr std::size_t kCachedFiles = 4;

struct CachedFile {
  std::string path;
  FileIdentity identity;
  std::shared_ptr<const JetDatabase> database;
};

std::mutex cacheMutex;
std::vector<CachedFile> cache;  // most recently used last

// Reads the whole file, with the identity of what was read: for a file that cannot be
// mapped.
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
      // A read error, or a file that has shrunk since fstat, ends the loop early, and the length
      // check below then reports failure.
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ok = done == bytes.size();
  }
  ::close(fd);
  return ok;
}

std::shared_ptr<const JetDatabase> OpenFile(const std::string& path, FileIdentity& identity) {
  try {
    if (std::unique_ptr<MappedFile> mapping = MappedFile::Open(path)) {
      identity = mapping->Identity();
      auto database = std::make_shared<const JetDatabase>(std::move(mapping));
      // Asked only after construction, since the file can be cut short while the database is being
      // built on the mapping.
      return database->LostPages() ? nullptr : database;
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, identity)) return nullptr;
    return std::make_shared<const JetDatabase>(std::move(bytes));
  } catch (const JetError&) {
    return nullptr;
  }
}

}  // namespace

std::shared_ptr<const JetDatabase> OpenJetDatabase(const std::string& localPath) {
  FileIdentity current;
  if (!IdentifyFile(localPath, current)) return nullptr;
  {
    const std::lock_guard lock(cacheMutex);
    for (auto it = cache.begin(); it != cache.end(); ++it) {
      if (it->path != localPath) continue;
      if (it->identity == current && !it->database->LostPages()) {
        // Moved out before the erase and appended again, which keeps the least recently used entry
        // at the front, where eviction takes it.
        CachedFile hit = std::move(*it);
        cache.erase(it);
        cache.push_back(std::move(hit));
        return cache.back().database;
      }
      cache.erase(it);
      break;
    }
  }

  FileIdentity identity;
  std::shared_ptr<const JetDatabase> database = OpenFile(localPath, identity);
  if (!database) return nullptr;
  const std::lock_guard lock(cacheMutex);
  if (cache.size() >= kCachedFiles) cache.erase(cache.begin());
  // Stored with the identity OpenFile reported, not the one checked at the start, as the file may
  // have been replaced in between.
  cache.push_back({localPath, identity, database});
  return database;
}

void ForgetCachedDatabases() {
  const std::lock_guard lock(cacheMutex);
  cache.clear();
}

}  // namespace quorvel::herbdb
