#pragma once

// The program's real main window for the benchmarks: loaded once from the program's form
// with every handler bound (its created event has filled the category tree), offscreen.

#include "main_form.h"

namespace quorvel::bench {

// Points the program at the synthetic program folder of `medicines` medicines (its folder,
// whose drug.dat every handler connects to, and the current directory, where flag.edb is
// opened) and returns the one main form. Unexpected message boxes are watched for.
MainForm& BenchMainForm(int medicines);

}  // namespace quorvel::bench
