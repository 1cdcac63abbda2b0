#pragma once

// A field's value as the record set's ReadFieldText gives it.

#include "herbdb/jet/value.h"

namespace quorvel::herbdb {

// NULL and empty values give the empty text; texts as they are; whole numbers "%d"; single
// reals "%.4f", double reals and decimals "%.8f"; currency in the user's locale; dates
// "%Y-%m-%d %H:%M:%S"; yes/no "TRUE" or "FALSE"; byte data "[BLOB]"; anything else
// "UN_KNOW". False, with the empty text, when the value cannot be shown (a date out of range).
bool FieldText(const Value& value, GbkString& text);

}  // namespace quorvel::herbdb
