/*
 * Sorts stored types into the few classes that expressions check, and turns a value into a number
 * or a text. Which member of Value holds the data depends on its type, so each conversion switches
 * on the type first.
 */
#include "herbdb/jet/value.h"

#include <cstdio>

#include "herbdb/jet/date_time.h"

namespace quorvel::herbdb {

ValueClass ClassOf(ValueType type) {
  switch (type) {
    case ValueType::kNull:
      return ValueClass::kNull;
    case ValueType::kText:
      return ValueClass::kText;
    case ValueType::kBinary:
      return ValueClass::kBinary;
    case ValueType::kUnknown:
      return ValueClass::kOther;
    // Booleans, dates and currency count as numbers too, so a condition may compare them with a
    // numeric literal.
    default:
      return ValueClass::kNumber;
  }
}

double NumberOf(const Value& value) {
  switch (value.type) {
    case ValueType::kBoolean:
      return value.integer != 0 ? -1.0 : 0.0;
    case ValueType::kByte:
    case ValueType::kInt16:
    case ValueType::kUInt16:
    case ValueType::kInt32:
    case ValueType::kInt64:
      return static_cast<double>(value.integer);
    case ValueType::kCurrency:
      // A stored 12345 comes out as 1.2345.
      return static_cast<double>(value.integer) / 10000.0;
    case ValueType::kSingle:
    case ValueType::kDouble:
    case ValueType::kDecimal:
    case ValueType::kDateTime:
      return value.real;
    default:
      // Text is not parsed here: it gives 0, as null does.
      return 0;
  }
}

GbkString TextOf(const Value& value) {
  char buffer[64];
  switch (value.type) {
    case ValueType::kNull:
      return {};
    case ValueType::kText:
      return value.text;
    case ValueType::kBoolean:
      return value.integer != 0 ? "-1" : "0";
    case ValueType::kByte:
    case ValueType::kInt16:
    case ValueType::kUInt16:
    case ValueType::kInt32:
    case ValueType::kInt64:
      std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value.integer));
      return buffer;
    case ValueType::kDateTime: {
      GbkString text;
      FormatDateTime(value.real, text);
      return text;
    }
    case ValueType::kCurrency:
    case ValueType::kSingle:
    case ValueType::kDouble:
    case ValueType::kDecimal:
      // Fifteen digits hide binary rounding: 0.1 + 0.2 prints as 0.3. From 1e+15 upwards the text
      // has an exponent.
      std::snprintf(buffer, sizeof buffer, "%.15g", NumberOf(value));
      return buffer;
    case ValueType::kBinary:
    case ValueType::kUnknown:
      return {};
  }
  return {};
}

}  // namespace quorvel::herbdb
