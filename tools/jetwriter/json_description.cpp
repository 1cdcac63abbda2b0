/*
 * Turns JSON text into the Database and Table structures the writer takes. DatabaseFromJson and
 * TableFromJson both parse the text with ParseObject and hand each table object to
 * TableFromObject, which reads the columns first because every row value is converted by its
 * column's type in ValueFromJson. Nothing is repaired or skipped: the first mismatch throws
 * std::invalid_argument through Fail, with the place built up on the way down (table, row,
 * column). Datetime strings go through ParseDateTimeText, which works without the JSON types and
 * can be called directly.
 */
#include "json_description.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace quorvel::jet {

namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& problem) {
  throw std::invalid_argument(where + ": " + problem);
}

QJsonObject ParseObject(std::string_view json) {
  QJsonParseError error;
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())), &error);
  if (error.error != QJsonParseError::NoError) {
    Fail("JSON at byte " + std::to_string(error.offset), error.errorString().toStdString());
  }
  if (!document.isObject()) Fail("JSON", "the description must be an object");
  return document.object();
}

std::string Utf8(const QString& text) { return text.toStdString(); }

// Matches the exact lower-case spelling, so "Text" is rejected as unknown.
ColumnType TypeFromName(const std::string& name, const std::string& where) {
  static const std::map<std::string, ColumnType> kTypes = {
      {"long", ColumnType::Long},       {"text", ColumnType::Text},       {"memo", ColumnType::Memo},
      {"double", ColumnType::Double},   {"boolean", ColumnType::Boolean}, {"datetime", ColumnType::DateTime},
  };
  const auto found = kTypes.find(name);
  if (found == kTypes.end()) Fail(where, "unknown type \"" + name + "\"");
  return found->second;
}

// A null or absent value becomes NULL for every column type. Otherwise the JSON type must match
// the column: a number in quotes is not converted for a long column, nor 1 for a boolean one.
Value ValueFromJson(const QJsonValue& json, const Column& column, const std::string& where) {
  if (json.isNull() || json.isUndefined()) return std::monostate{};
  switch (column.type) {
    case ColumnType::Long: {
      // The NaN default fails the trunc comparison, since NaN differs from itself. The range has
      // to be checked before the cast below, because converting an out-of-range double to an
      // integer is undefined. 3.0 passes as 3; 3.5 fails.
      const double number = json.toDouble(std::numeric_limits<double>::quiet_NaN());
      if (!json.isDouble() || number != std::trunc(number) || number < std::numeric_limits<std::int32_t>::min() ||
          number > std::numeric_limits<std::int32_t>::max()) {
        Fail(where, "a long column needs a whole number from -2147483648 to 2147483647");
      }
      return static_cast<std::int32_t>(number);
    }
    case ColumnType::Double:
      if (!json.isDouble()) Fail(where, "a double column needs a number");
      return json.toDouble();
    case ColumnType::Boolean:
      if (!json.isBool()) Fail(where, "a boolean column needs true or false");
      return json.toBool();
    case ColumnType::DateTime:
      if (!json.isString()) Fail(where, "a datetime column needs \"YYYY-MM-DD HH:MM:SS\"");
      try {
        return ParseDateTimeText(Utf8(json.toString()));
      } catch (const std::invalid_argument& e) {
        // Throws again with the table, row and column in front, which the date parser does not
        // know.
        Fail(where, e.what());
      }
    case ColumnType::Text:
    case ColumnType::Memo:
      if (!json.isString()) Fail(where, "a text or memo column needs a string");
      return Utf8(json.toString());
  }
  // Reached only for a value outside the enumerators; as Fail does not return, no return value is
  // needed after it.
  Fail(where, "unknown column type");
}

// `nameKey` is the key holding the table's name: "name" inside a full description, "table" in the
// one-table form.
Table TableFromObject(const QJsonObject& object, const QString& nameKey, const std::string& where) {
  Table table;
  if (!object.value(nameKey).isString()) Fail(where, "\"" + Utf8(nameKey) + "\" must be the table's name");
  table.name = Utf8(object.value(nameKey).toString());
  const std::string here = where + " \"" + table.name + "\"";
  if (!object.value("columns").isArray()) Fail(here, "\"columns\" must be an array");
  for (const QJsonValue& entry : object.value("columns").toArray()) {
    const std::string at = here + ", column " + std::to_string(table.columns.size() + 1);
    if (!entry.isObject()) Fail(at, "a column must be an object");
    const QJsonObject column = entry.toObject();
    if (!column.value("name").isString()) Fail(at, "\"name\" must be a string");
    if (!column.value("type").isString()) Fail(at, "\"type\" must be a string");
    Column parsed;
    parsed.name = Utf8(column.value("name").toString());
    parsed.type = TypeFromName(Utf8(column.value("type").toString()), at);
    // Without "size" the default of 255 from Column stays. The key is read for any column type;
    // 50.0 counts as whole, 50.5 does not.
    if (column.contains("size")) {
      const QJsonValue size = column.value("size");
      if (!size.isDouble() || size.toDouble() != std::trunc(size.toDouble())) Fail(at, "\"size\" must be a whole number");
      parsed.size = size.toInt();
    }
    table.columns.push_back(parsed);
  }
  // Maps names to positions so that row keys may come in any order. The match is case-sensitive,
  // and emplace keeps the first position if a name occurs twice.
  std::map<QString, std::size_t> columnIndex;
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    columnIndex.emplace(QString::fromStdString(table.columns[c].name), c);
  }
  const QJsonValue rows = object.value("rows");
  // "rows" may be left out: toArray() on an undefined value gives an empty array, so the table
  // simply has no rows. An explicit null is rejected.
  if (!rows.isUndefined() && !rows.isArray()) Fail(here, "\"rows\" must be an array");
  for (const QJsonValue& entry : rows.toArray()) {
    const std::string at = here + ", row " + std::to_string(table.rows.size() + 1);
    if (!entry.isObject()) Fail(at, "a row must be an object keyed by column name");
    const QJsonObject row = entry.toObject();
    // Starts with NULL in every column; keys missing from the row leave it that way.
    std::vector<Value> values(table.columns.size());
    for (auto it = row.begin(); it != row.end(); ++it) {
      const auto column = columnIndex.find(it.key());
      // An unknown key is an error, so a misspelled column name cannot silently turn into a NULL.
      if (column == columnIndex.end()) Fail(at, "no column named \"" + Utf8(it.key()) + "\"");
      values[column->second] =
          ValueFromJson(it.value(), table.columns[column->second], at + ", column \"" + Utf8(it.key()) + "\"");
    }
    table.rows.push_back(std::move(values));
  }
  return table;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so the leap day falls at the end of the year and month lengths follow
  // one formula. January and February belong to the year before. For 1970-01-01: y = 1969, era =
  // 4, yoe = 369, doy = 306, doe = 135080, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

}  // namespace

DateTime ParseDateTimeText(std::string_view text) {
  // Always throws, so the code after a failed check never runs.
  const auto bad = [&] {
    throw std::invalid_argument("\"" + std::string(text) + "\" is not a date as YYYY-MM-DD HH:MM:SS");
  };
  const auto number = [&](std::size_t at, std::size_t digits) {
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
      if (i >= text.size() || text[i] < '0' || text[i] > '9') bad();
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  // The length comes first because the fixed positions read below rely on it: 10 characters for a
  // date alone, 19 with a time.
  if (text.size() != 10 && text.size() != 19) bad();
  if (text[4] != '-' || text[7] != '-') bad();
  const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
  int hour = 0, minute = 0, second = 0;
  if (text.size() == 19) {
    if (text[10] != ' ' || text[13] != ':' || text[16] != ':') bad();
    hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
  }
  static constexpr int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month is tested before it indexes kMonthDays. The table allows 29 days in February and the
  // leap test takes the 29th back: 2000-02-29 passes, 1900-02-29 does not.
  if (month < 1 || month > 12 || day < 1 || day > kMonthDays[month - 1] || (month == 2 && day == 29 && !leap) ||
      hour > 23 || minute > 59 || second > 59) {
    bad();
  }
  // Subtracting the day number of 1899-12-30 moves the zero point there. "1900-01-01 12:00:00"
  // gives 2 days plus 43200 / 86400, so 2.5.
  const std::int64_t days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - DaysFromCivil(1899, 12, 30);
  return DateTime{static_cast<double>(days) + (hour * 3600 + minute * 60 + second) / 86400.0};
}

Database DatabaseFromJson(std::string_view json) {
  const QJsonObject object = ParseObject(json);
  Database database;
  const QJsonValue password = object.value("password");
  if (!password.isUndefined() && !password.isNull() && !password.isString()) {
    Fail("description", "\"password\" must be a string");
  }
  // A missing or null password yields an empty string here, which means no password.
  database.password = Utf8(password.toString());
  if (!object.value("tables").isArray()) Fail("description", "\"tables\" must be an array");
  for (const QJsonValue& entry : object.value("tables").toArray()) {
    const std::string where = "table " + std::to_string(database.tables.size() + 1);
    if (!entry.isObject()) Fail(where, "a table must be an object");
    database.tables.push_back(TableFromObject(entry.toObject(), "name", "table"));
  }
  return database;
}

Table TableFromJson(std::string_view json) { return TableFromObject(ParseObject(json), "table", "table"); }

}  // namespace quorvel::jet
