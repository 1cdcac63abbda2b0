#pragma once

// A Jet 3 (Access 97) or Jet 4 (Access 2000-2003) database file held in memory: its
// header facts and its pages, decoded when the file is encoded.

#include <cstdint>
#include <string>
#include <vector>

#include "text/gbk.h"

namespace quorvel::herbdb {

class JetFile {
 public:
  // Throws JetError when the bytes are not a Jet 3 or Jet 4 database.
  explicit JetFile(std::vector<std::uint8_t> bytes);

  bool IsJet4() const { return jet4_; }
  std::size_t PageSize() const { return pageSize_; }
  std::uint32_t PageCount() const { return pageCount_; }
  // The page's bytes (PageSize() of them); throws JetError for a page beyond the file.
  const std::uint8_t* Page(std::uint32_t number) const;

  bool HasPassword() const { return hasPassword_; }
  // True when the file has no database password or `password` (GBK) is exactly it.
  bool PasswordMatches(const GbkString& password) const;

 private:
  void ReadHeader();

  std::vector<std::uint8_t> bytes_;
  bool jet4_ = false;
  std::size_t pageSize_ = 0;
  std::uint32_t pageCount_ = 0;
  bool hasPassword_ = false;
  std::string jet3Password_;     // code-page bytes
  std::u16string jet4Password_;  // UCS-2
};

}  // namespace quorvel::herbdb
