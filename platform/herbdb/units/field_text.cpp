/*
 * Turns one typed database value into display text by switching on its type. Numbers go through a
 * snprintf helper, currency through Qt's default locale and dates through FormatDateTime. The text
 * is cleared first, so a case that writes nothing yields the empty text.
 */
#include "herbdb/units/field_text.h"

#include <cstdint>
#include <cstdio>

#include <QLocale>
#include <QString>

#include "herbdb/jet/date_time.h"

namespace quorvel::herbdb {

namespace {

GbkString Printf(const char* format, auto value) {
  char buffer[400];
  const int n = std::snprintf(buffer, sizeof buffer, format, value);
  if (n < 0) return {};
  // The count n leaves out the NUL, so 399 characters fit the 400 bytes and 400 do not.
  if (static_cast<std::size_t>(n) < sizeof buffer) return GbkString(buffer, static_cast<std::size_t>(n));
  GbkString big(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), format, value);
  big.resize(static_cast<std::size_t>(n));
  return big;
}

}  // namespace

bool FieldText(const Value& value, GbkString& text) {
  text.clear();
  switch (value.type) {
    case ValueType::kNull:
      return true;
    case ValueType::kText:
      text = value.text;
      return true;
    case ValueType::kInt16:
    case ValueType::kInt32:
      text = Printf("%d", static_cast<int>(value.integer));
      return true;
    case ValueType::kByte:
    case ValueType::kUInt16:
      // Keeps the low 16 bits as an unsigned number, so a stored -1 shows as 65535.
      text = Printf("%d", static_cast<int>(static_cast<std::uint16_t>(value.integer)));
      return true;
    case ValueType::kInt64:
      // Shows only the low 32 bits, read as signed: 4294967297 gives 1.
      text = Printf("%d", static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value.integer))));
      return true;
    case ValueType::kSingle:
      text = Printf("%.4f", static_cast<double>(static_cast<float>(value.real)));
      return true;
    case ValueType::kDouble:
    case ValueType::kDecimal:
      text = Printf("%.8f", value.real);
      return true;
    case ValueType::kCurrency:
      // Currency is held in ten-thousandths: 12500 becomes 1.25.
      text = QStringToGbk(QLocale().toCurrencyString(static_cast<double>(value.integer) / 10000.0));
      return true;
    case ValueType::kDateTime:
      return FormatDateTime(value.real, text);
    case ValueType::kBoolean:
      text = value.integer != 0 ? "TRUE" : "FALSE";
      return true;
    case ValueType::kBinary:
      if (value.integer > 0) text = "[BLOB]";
      return true;
    case ValueType::kUnknown:
      text = "UN_KNOW";
      return true;
  }
  return false;
}

}  // namespace quorvel::herbdb
