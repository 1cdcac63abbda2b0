#pragma once

#include "herbdb/units/database_units.h"
#include "text/gbk.h"
#include "ui/controls.h"

namespace quorvel {

// Looks up the medicines named exactly `name` and appends the record display of the row
// at 0-based position n to the pane. Leaves the connection and the record set open.
void ShowDrugRecord(herbdb::Connection& connection, herbdb::RecordSet& recordSet, ui::EditBox& pane,
                    const GbkString& name, int n);

}  // namespace quorvel
