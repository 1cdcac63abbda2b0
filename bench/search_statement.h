#pragma once

// The multi-field search's statement as RunAdvancedSearch sends it, with its hits read
// whole: the program's side of the search benchmarks.

#include "herbdb/units/database_units.h"
#include "main_form.h"

namespace quorvel::bench {

// Reads every field of every row of the open record set as text, walking as many rows as
// its record count says; returns that count.
int ReadEveryRecord(herbdb::RecordSet& recordSet);

// Connects the form's connection to the herb database, opens its record set on
// RunAdvancedSearch's statement for the advanced fields' current texts, reads every hit
// whole and closes both. The hits; -1 when the connection or the statement failed.
int RunSearchStatement(MainForm& form);

}  // namespace quorvel::bench
