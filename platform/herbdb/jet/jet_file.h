#pragma once

// A Jet 3 (Access 97) or Jet 4 (Access 2000-2003) database file: its header facts and its
// pages. The pages are read where the file is mapped, or copied out of it without touching
// the mapping (see mapped_file.h); an encoded file is decoded into a copy of its own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "herbdb/jet/mapped_file.h"
#include "text/gbk.h"

namespace quorvel::herbdb {

class JetFile {
 public:
  // Throw JetError when the bytes are not a Jet 3 or Jet 4 database.
  explicit JetFile(std::vector<std::uint8_t> bytes);
  explicit JetFile(std::unique_ptr<MappedFile> mapping);
  JetFile(const JetFile&) = delete;
  JetFile& operator=(const JetFile&) = delete;

  bool IsJet4() const { return jet4_; }
  std::size_t PageSize() const { return pageSize_; }
  std::uint32_t PageCount() const { return pageCount_; }
  std::size_t Size() const { return size_; }
  // The page's bytes (PageSize() of them); throws JetError for a page beyond the file.
  const std::uint8_t* Page(std::uint32_t number) const;
  // Copies `count` pages from `first` on into `into` (PageSize() bytes each) without
  // bringing the pages around them into memory; throws JetError for a page beyond the file
  // or one it no longer holds.
  void CopyPages(std::uint32_t first, std::uint32_t count, std::uint8_t* into) const;
  void CopyPage(std::uint32_t number, std::uint8_t* into) const { CopyPages(number, 1, into); }
  // Tells this file apart from every other opened in the process, even one at the same
  // address after this one is gone.
  std::uint64_t Serial() const { return serial_; }

  // True when the file was cut short while mapped: what was read since may be zeros.
  bool LostPages() const { return mapping_ && mapping_->LostPages(); }

  bool HasPassword() const { return hasPassword_; }
  // True when the file has no database password or `password` (GBK) is exactly it.
  bool PasswordMatches(const GbkString& password) const;

 private:
  void ReadHeader();
  void DecodePages(std::uint32_t databaseKey);

  std::uint64_t serial_;
  std::unique_ptr<MappedFile> mapping_;  // null when the bytes are held in `owned_`
  std::vector<std::uint8_t> owned_;
  const std::uint8_t* bytes_ = nullptr;
  std::size_t size_ = 0;
  bool jet4_ = false;
  std::size_t pageSize_ = 0;
  std::uint32_t pageCount_ = 0;
  bool hasPassword_ = false;
  std::string jet3Password_;     // code-page bytes
  std::u16string jet4Password_;  // UCS-2
};

}  // namespace quorvel::herbdb
