#pragma once

#include "herbdb/units/database_units.h"
#include "text/gbk.h"
#include "ui/controls.h"

namespace quorvel {

// The select list both the exact-name lookup and the multi-field search begin with
// (360 bytes, ending with "where "): the twelve display columns, each under its heading
// as an alias in single quotes.
const GbkString& DrugSelectText();

// Appends the record the record set stands on to the pane: for each field its heading
// (the alias without its quotes), its value and CR LF CR LF.
void AppendRecordDisplay(herbdb::RecordSet& recordSet, ui::EditBox& pane);

}  // namespace quorvel
