/*
 * Turns a day count from 1899-12-30, with the time of day as its fraction, into text: 36526.5
 * becomes 2000-01-01 12:00:00. FormatDateTime checks the range and splits off the seconds;
 * CivilFromDays does the calendar part in integers.
 */
#include "herbdb/jet/date_time.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace quorvel::herbdb {

namespace {

// Days from 1899-12-30 of 0100-01-01 and of 9999-12-31.
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958465.0;

// Proleptic Gregorian date of a day count from 1970-01-01.
void CivilFromDays(std::int64_t z, std::int64_t& year, unsigned& month, unsigned& day) {
  // Moves the origin to 0000-03-01, so a leap day falls at the end of a counted year.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

bool FormatDateTime(double days, GbkString& text) {
  text.clear();
  if (!std::isfinite(days) || days < kFirstDay || days >= kLastDay + 1) return false;
  // The fraction runs forward from the day even below zero: -1.25 is day -1 at 06:00:00, not
  // 18:00:00.
  const double whole = std::trunc(days);
  auto seconds = static_cast<std::int64_t>(std::llround(std::fabs(days - whole) * 86400.0));
  auto dayNumber = static_cast<std::int64_t>(whole);
  // Rounding can fill the day: 1.999999 gives 86400 seconds and becomes day 2 at 00:00:00.
  if (seconds >= 86400) {
    seconds -= 86400;
    dayNumber += 1;
  }
  // Rounding up the last day's final fraction of a second stays on that day.
  if (dayNumber > static_cast<std::int64_t>(kLastDay)) {
    dayNumber = static_cast<std::int64_t>(kLastDay);
    seconds = 86400 - 1;
  }
  std::int64_t year = 0;
  unsigned month = 0;
  unsigned day = 0;
  CivilFromDays(dayNumber - 25569, year, month, day);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%lld-%02u-%02u %02d:%02d:%02d", static_cast<long long>(year), month, day,
                static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  text = buffer;
  return true;
}

}  // namespace quorvel::herbdb
