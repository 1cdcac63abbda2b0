#pragma once

#include <unistd.h>

#include <cerrno>

namespace quorvel::settingsdb {

// An open file descriptor, closed when the object goes; -1 holds none.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }

  // Closes the one held and holds `fd` instead.
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }

  // Closes it now: 0, or the errno that close gave (a write may only then report its error).
  int Close() {
    if (fd_ < 0) return 0;
    const int error = close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    return error;
  }

 private:
  int fd_;
};

}  // namespace quorvel::settingsdb
