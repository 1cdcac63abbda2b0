#pragma once

// A database file mapped read-only into memory, so its small structures (header, table
// definitions, usage maps) are read where they lie. Pages spread through the file, such as
// a table's rows and its memos, are copied out with pread instead (ReadAt): touching a
// mapped page makes the kernel map up to 64 KB around it, and a table's data pages lie
// among the long values, so reading its rows where they are mapped would make nearly all
// the file resident.
//
// Another program may cut the file short while it is mapped (a copy written over it starts
// by truncating it). Touching a page the file no longer holds would end the process with
// SIGBUS; instead, the first such touch maps zeros over the rest of the mapping and marks
// the file as having lost pages. Readers see zeros from there on, which the reader's checks
// take as damage, and LostPages() lets every statement that read the file be refused.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace quorvel::herbdb {

// What identifies a file's contents between two opens: same device and inode, same size,
// same modification time.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modifiedSeconds = 0;
  long modifiedNanoseconds = 0;

  bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& status);
// The identity of the file at the path; false when it is no regular file.
bool IdentifyFile(const std::string& path, FileIdentity& identity);

class MappedFile {
 public:
  // Null when the path is no regular file, or it is empty or cannot be mapped (or too many
  // files are mapped already).
  static std::unique_ptr<MappedFile> Open(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const std::uint8_t* Data() const { return data_; }
  std::size_t Size() const { return size_; }
  // Reads `size` bytes from `offset` without touching the mapping; false when the file no
  // longer holds them, which also counts as lost pages.
  bool ReadAt(std::size_t offset, std::uint8_t* into, std::size_t size) const;
  // The identity of the file as it was mapped.
  const FileIdentity& Identity() const { return identity_; }
  // True once a page was touched that the file had lost since it was mapped.
  bool LostPages() const;

 private:
  MappedFile(int fd, const std::uint8_t* data, std::size_t size, const FileIdentity& identity, int guardSlot);

  int fd_;
  const std::uint8_t* data_;
  std::size_t size_;
  FileIdentity identity_;
  int guardSlot_;
};

}  // namespace quorvel::herbdb
