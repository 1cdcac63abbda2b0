#pragma once

// The file being written, as a growing run of 4096-byte Jet 4 pages.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "jetformat/jet_format.h"

namespace quorvel::jet {

inline constexpr std::size_t kPageSize = jetformat::kJet4PageSize;
// A Jet file stays under 2 GB.
inline constexpr std::uint32_t kMaxPages = 0x80000000u / kPageSize;

// Gives a page its type, and the 0x01 Access writes after it on every page.
inline void StartPage(std::uint8_t* page, std::uint8_t type) {
  page[0] = type;
  page[1] = 0x01;
}

class PageFile {
 public:
  // Appends a zero-filled page and returns its number. Throws std::invalid_argument
  // when the file would pass Jet's 2 GB limit.
  std::uint32_t AddPage();
  // Valid until the next AddPage.
  std::uint8_t* Page(std::uint32_t number) { return bytes_.data() + number * kPageSize; }
  std::uint32_t PageCount() const { return static_cast<std::uint32_t>(bytes_.size() / kPageSize); }
  void Reserve(std::size_t pages) { bytes_.reserve(pages * kPageSize); }
  std::vector<std::uint8_t> TakeBytes() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace quorvel::jet
