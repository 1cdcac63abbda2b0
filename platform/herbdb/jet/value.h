#pragma once

// One stored field value as the engine keeps it: its kind, and its number or text.

#include <cstdint>
#include <string>

#include "text/gbk.h"

namespace quorvel::herbdb {

enum class ValueType : std::uint8_t {
  kNull,
  kBoolean,   // integer: 1 or 0
  kByte,      // integer, 0 to 255
  kInt16,     // integer
  kUInt16,    // integer
  kInt32,     // integer
  kInt64,     // integer
  kSingle,    // real
  kDouble,    // real
  kDecimal,   // real
  kCurrency,  // integer: the amount in units of 1/10000
  kDateTime,  // real: days since 1899-12-30, the fraction the time of day
  kText,      // text, GBK
  kBinary,    // integer: the length in bytes (the bytes themselves are never shown)
  kUnknown,   // a kind the record set cannot show (replication id and the like)
};

struct Value {
  ValueType type = ValueType::kNull;
  std::int64_t integer = 0;
  double real = 0;
  GbkString text;

  bool IsNull() const { return type == ValueType::kNull; }

  static Value Null() { return {}; }
  static Value Integer(ValueType type, std::int64_t v) { return {type, v, 0, {}}; }
  static Value Real(ValueType type, double v) { return {type, 0, v, {}}; }
  static Value Text(GbkString v) { return {ValueType::kText, 0, 0, std::move(v)}; }
};

// Number, text and the rest, as expressions see them.
enum class ValueClass { kNull, kNumber, kText, kBinary, kOther };
ValueClass ClassOf(ValueType type);

// The number a numeric value stands for (true is -1, as Jet has it).
double NumberOf(const Value& value);

// A value as text where an expression needs one (& and LIKE): integers in decimal, reals
// without trailing zeros, true as "-1".
GbkString TextOf(const Value& value);

}  // namespace quorvel::herbdb
