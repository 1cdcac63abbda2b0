#pragma once

// The system catalog MSysObjects, whose definition is always on page 2: one row per table,
// plus the container objects Access keeps ("Tables", "Databases", "Relationships").

#include <cstdint>
#include <string>
#include <vector>

#include "row_encoding.h"
#include "table_layout.h"

namespace quorvel::jet {

inline constexpr std::uint32_t kCatalogDefinitionPage = 2;

struct CatalogObject {
  std::u16string name;
  std::int32_t id = 0;
  std::int32_t parentId = 0;
  std::int16_t type = 0;
  std::int32_t flags = 0;
};

// The column layout of MSysObjects as Access 2000 writes it.
TableLayout CatalogLayout();
// The containers and MSysObjects itself, followed by `tables` (name, first TDEF page).
std::vector<CatalogObject> CatalogObjects(const std::vector<std::pair<std::u16string, std::uint32_t>>& tables);
// One catalog row's cells, in CatalogLayout's order; `date` stamps creation and update.
std::vector<Cell> CatalogCells(const CatalogObject& object, double date);

}  // namespace quorvel::jet
