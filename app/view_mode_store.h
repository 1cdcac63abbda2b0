#pragma once

#include <cstdint>

namespace quorvel {

// The view mode lives only in field 1 of the first record of "flag.edb" in the current
// directory. Each call opens the file once and closes it before returning.

// Stores `mode`; each failed step is reported in the settings error box, and the next step
// still runs.
void WriteViewMode(std::int32_t mode);

// The stored view mode as a 32-bit integer. Ends the process with the runtime-error stop
// when the file cannot be read or field 1 is not numeric.
std::int32_t ReadViewMode();

}  // namespace quorvel
