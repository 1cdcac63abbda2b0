/*
 * Grows the file buffer one zeroed page at a time, refusing page number 524288, at 2 GB.
 */
#include "page_file.h"

#include <stdexcept>

namespace quorvel::jet {

std::uint32_t PageFile::AddPage() {
  const std::uint32_t number = PageCount();
  if (number >= kMaxPages) throw std::invalid_argument("the database would be larger than 2 GB");
  bytes_.resize(bytes_.size() + kPageSize, 0);
  return number;
}

}  // namespace quorvel::jet
