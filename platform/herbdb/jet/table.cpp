#include "herbdb/jet/table.h"

#include "herbdb/jet/gbk_chars.h"

namespace quorvel::herbdb {

int Table::FindColumn(std::string_view name) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (TextEqualsIgnoringCase(columns_[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace quorvel::herbdb
