#pragma once

#include "herbdb/units/database_units.h"
#include "ui/controls.h"

namespace quorvel {

// Adds the categories of drug_lb, in table order, to the tree as top-level items and under
// each the medicines of drug_zb whose 类别 equals its text, in query order. Expects an
// empty tree; leaves the connection and the record set closed.
void FillCategoryTree(herbdb::Connection& connection, herbdb::RecordSet& recordSet, ui::TreeBox& tree);

}  // namespace quorvel
