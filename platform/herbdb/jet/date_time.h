#pragma once

// Jet dates: days since 1899-12-30 as a double, the fraction being the time of day.

#include "text/gbk.h"

namespace quorvel::herbdb {

// "%Y-%m-%d %H:%M:%S", to the nearest second, but never past 9999-12-31 23:59:59. Before
// 1899-12-30 the fraction is still the time of day. False, with `text` empty, outside the
// years 100 to 9999.
bool FormatDateTime(double days, GbkString& text);

}  // namespace quorvel::herbdb
