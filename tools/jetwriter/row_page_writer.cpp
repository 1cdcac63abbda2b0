/*
 * Appends rows to the newest page and opens another when one does not fit; earlier pages are never
 * filled up later.
 */
#include "row_page_writer.h"

#include <stdexcept>

#include "data_page.h"

namespace quorvel::jet {

RowLocation RowPageWriter::Add(std::span<const std::uint8_t> row) {
  if (pages_.empty() || row.size() > RoomOnCurrentPage()) {
    StartNewPage();
    // Still too large for an empty page means no page can hold it.
    if (row.size() > RoomOnCurrentPage()) throw std::invalid_argument("a row is larger than a page");
  }
  const std::uint32_t page = pages_.back();
  // The page pointer is taken after StartNewPage, which may move the file's buffer.
  return RowLocation{page, AddDataPageRow(file_.Page(page), row)};
}

std::size_t RowPageWriter::RoomOnCurrentPage() {
  return pages_.empty() ? 0 : DataPageRoom(file_.Page(pages_.back()));
}

void RowPageWriter::StartNewPage() {
  const std::uint32_t page = file_.AddPage();
  InitDataPage(file_.Page(page), owner_);
  pages_.push_back(page);
}

std::uint8_t* RowPageWriter::RowData(RowLocation at) const { return DataPageRow(file_.Page(at.page), at.row); }

}  // namespace quorvel::jet
