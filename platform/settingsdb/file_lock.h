#pragma once

namespace quorvel::settingsdb {

// A whole-file advisory lock (flock) on an open file, held while the object lives; it waits
// until the lock is granted. Readers take it shared and a writer that changes the file in
// place exclusive, so that no reader sees half of such a write. The lock belongs to the
// open file description, so two opens of one file in one process exclude each other too.
// Where the file system has no locks, nothing is held and the file is used all the same:
// the settings file's authentication still refuses a torn read.
class FileLock {
 public:
  enum class Kind { kShared, kExclusive };

  FileLock(int fd, Kind kind);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
  bool held_;
};

}  // namespace quorvel::settingsdb
