/*
 * Turns a JSON description into the table and password a settings database is made from.
 * ParseDatabaseDescription reads the fields before the records, because the type of each field
 * decides how ValueOf converts the values in its column. The helpers signal a misfit with an empty
 * optional, and the parser adds the position, counted from 1, to the message. Parsing stops at the
 * first problem, so a description is returned whole or not at all.
 */
#include "database_description.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>

namespace quorvel::mkedb {

namespace {
using settingsdb::SettingsFieldType;
using settingsdb::SettingsValue;

constexpr std::pair<std::string_view, SettingsFieldType> kTypeNames[] = {
    {"byte", SettingsFieldType::kByte},     {"int16", SettingsFieldType::kInt16},
    {"int32", SettingsFieldType::kInt32},   {"int64", SettingsFieldType::kInt64},
    {"float", SettingsFieldType::kFloat},   {"double", SettingsFieldType::kDouble},
    {"boolean", SettingsFieldType::kBoolean}, {"datetime", SettingsFieldType::kDateTime},
    {"text", SettingsFieldType::kText},     {"bytes", SettingsFieldType::kByteSet},
};

// The match is exact, so "Int32" is unknown.
std::optional<SettingsFieldType> TypeNamed(const QString& name) {
  for (const auto& [typeName, type] : kTypeNames) {
    if (name.toStdString() == typeName) return type;
  }
  return std::nullopt;
}

// An integer within [low, high]: a JSON number without a fraction, or a decimal string.
std::optional<std::int64_t> IntegerOf(const QJsonValue& value, std::int64_t low, std::int64_t high) {
  std::int64_t result = 0;
  // The string must be a whole decimal number; "1.5" or trailing letters make the conversion fail.
  if (value.isString()) {
    bool ok = false;
    result = value.toString().toLongLong(&ok);
    if (!ok) return std::nullopt;
  } else if (value.isDouble()) {
    const double number = value.toDouble();
    // From 2^53 on a JSON number may have been rounded; such values must come as strings.
    if (std::trunc(number) != number || std::fabs(number) >= 9007199254740992.0) return std::nullopt;
    result = static_cast<std::int64_t>(number);
  } else {
    return std::nullopt;
  }
  if (result < low || result > high) return std::nullopt;
  return result;
}

std::optional<double> DaysOf(const QJsonValue& value) {
  // A number is taken as the day count as it stands, with no range check here.
  if (value.isDouble()) return value.toDouble();
  if (!value.isString()) return std::nullopt;
  QDateTime when = QDateTime::fromString(value.toString(), Qt::ISODate);
  if (!when.isValid()) return std::nullopt;
  // Relabels the parsed clock time as UTC without shifting it, so the result does not depend on
  // the time zone or daylight saving of the machine. "1900-01-01T12:00:00" gives 2.5.
  when.setTimeSpec(Qt::UTC);
  const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
  return static_cast<double>(epoch.msecsTo(when)) / 86400000.0;
}

std::optional<settingsdb::SettingsByteSet> BytesOf(const QJsonValue& value) {
  if (!value.isString()) return std::nullopt;
  const QByteArray hex = value.toString().toLatin1();
  // Two digits make a byte, and fromHex skips characters that are not hex digits. Without these
  // two checks a mistyped string would quietly give other bytes. "0aFF" gives the bytes 0A and FF.
  if (hex.size() % 2 != 0) return std::nullopt;
  for (char c : hex) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  const QByteArray bytes = QByteArray::fromHex(hex);
  return settingsdb::SettingsByteSet(bytes.begin(), bytes.end());
}

template <typename T>
std::optional<SettingsValue> IntegerValue(const QJsonValue& value) {
  // The limits of T are the accepted range, which makes the narrowing cast below lossless. For a
  // byte, 255 passes while 256 and -1 are refused.
  const auto integer = IntegerOf(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
  if (!integer) return std::nullopt;
  return SettingsValue(static_cast<T>(*integer));
}

// Each type accepts only its own JSON kinds, and a JSON null fits none of them, so a record cannot
// leave a value out.
std::optional<SettingsValue> ValueOf(const QJsonValue& value, SettingsFieldType type) {
  switch (type) {
    case SettingsFieldType::kByte: return IntegerValue<std::uint8_t>(value);
    case SettingsFieldType::kInt16: return IntegerValue<std::int16_t>(value);
    case SettingsFieldType::kInt32: return IntegerValue<std::int32_t>(value);
    case SettingsFieldType::kInt64: return IntegerValue<std::int64_t>(value);
    case SettingsFieldType::kFloat:
      if (!value.isDouble()) return std::nullopt;
      // Rounds to the nearest float, so 0.1 is stored with less precision than in a double field.
      return SettingsValue(static_cast<float>(value.toDouble()));
    case SettingsFieldType::kDouble:
      if (!value.isDouble()) return std::nullopt;
      return SettingsValue(value.toDouble());
    case SettingsFieldType::kBoolean:
      if (!value.isBool()) return std::nullopt;
      return SettingsValue(value.toBool());
    case SettingsFieldType::kDateTime:
      if (const auto days = DaysOf(value)) return SettingsValue(settingsdb::SettingsDateTime{*days});
      return std::nullopt;
    case SettingsFieldType::kText:
      if (!value.isString()) return std::nullopt;
      return SettingsValue(QStringToGbk(value.toString()));
    case SettingsFieldType::kByteSet:
      if (const auto bytes = BytesOf(value)) return SettingsValue(*bytes);
      return std::nullopt;
  }
  return std::nullopt;
}

// Sets the message and yields the empty result together, so that a caller can fail in a single
// return statement.
std::optional<DatabaseDescription> Failed(std::string& error, std::string message) {
  error = std::move(message);
  return std::nullopt;
}
}  // namespace

std::optional<DatabaseDescription> ParseDatabaseDescription(const std::string& json, std::string& error) {
  QJsonParseError parseError{};
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())), &parseError);
  if (parseError.error != QJsonParseError::NoError) {
    return Failed(error, "not JSON at offset " + std::to_string(parseError.offset) + ": " +
                             parseError.errorString().toStdString());
  }
  if (!document.isObject()) return Failed(error, "the description must be a JSON object");
  const QJsonObject root = document.object();
  // A misspelled key is reported instead of being ignored; otherwise "record" for "records" would
  // produce a database without records.
  for (const QString& key : root.keys()) {
    if (key != "password" && key != "fields" && key != "records") {
      return Failed(error, "unknown key \"" + key.toStdString() + "\"");
    }
  }

  DatabaseDescription description;
  if (root.contains("password")) {
    if (!root["password"].isString()) return Failed(error, "\"password\" must be a string");
    description.password = QStringToGbk(root["password"].toString());
  }

  // toArray gives an empty array for a missing key or another kind of value, so the one test below
  // covers those cases as well as an empty list.
  const QJsonArray fields = root["fields"].toArray();
  if (fields.isEmpty()) return Failed(error, "\"fields\" must be an array of at least one field");
  for (qsizetype i = 0; i < fields.size(); ++i) {
    const std::string where = "field " + std::to_string(i + 1);
    // An entry that is not an object becomes an empty one here and is then refused for its missing
    // type.
    const QJsonObject field = fields[i].toObject();
    const auto type = TypeNamed(field["type"].toString());
    if (!type) return Failed(error, where + ": unknown or missing \"type\"");
    if (!field["name"].isString()) return Failed(error, where + ": \"name\" must be a string");
    description.table.fields.push_back({QStringToGbk(field["name"].toString()), *type});
  }

  const QJsonValue records = root["records"];
  // Leaving the key out means no records, but an explicit null is an error, since null is not the
  // same as undefined.
  if (!records.isUndefined() && !records.isArray()) return Failed(error, "\"records\" must be an array");
  const QJsonArray rows = records.toArray();
  for (qsizetype r = 0; r < rows.size(); ++r) {
    const std::string where = "record " + std::to_string(r + 1);
    const QJsonArray row = rows[r].toArray();
    // Past this check every index into the row is also a valid index into the fields, which the
    // loop below depends on.
    if (!rows[r].isArray() || row.size() != static_cast<qsizetype>(description.table.fields.size())) {
      return Failed(error, where + ": must be an array of one value per field");
    }
    std::vector<SettingsValue> record;
    for (qsizetype i = 0; i < row.size(); ++i) {
      const auto value = ValueOf(row[i], description.table.fields[static_cast<std::size_t>(i)].type);
      if (!value) return Failed(error, where + ", field " + std::to_string(i + 1) + ": not a value of the field's type");
      record.push_back(*value);
    }
    description.table.records.push_back(std::move(record));
  }
  return description;
}

}  // namespace quorvel::mkedb
