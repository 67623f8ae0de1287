/*
 * Formats a time as a ctime-style line ending in a newline. When SOURCE_DATE_EPOCH holds a valid
 * count of seconds, that time is used in UTC; otherwise `now` is used in local time. parse_epoch
 * checks the text, and make_date_stamp picks the time and formats it.
 */
#include "job/date_stamp.h"

#include <cstdio>

namespace job {
namespace {

// Parses SOURCE_DATE_EPOCH: a non-negative decimal count of seconds that gives a 4-digit year.
bool parse_epoch(const char* text, std::time_t& seconds) {
  if (text == nullptr || *text == '\0') return false;
  unsigned long long value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + static_cast<unsigned>(*p - '0');
    // The check runs after each digit, so the value never overflows: any text of 13 or more digits
    // fails at its 13th.
    if (value > 253402300799ULL) return false;  // 9999-12-31T23:59:59Z
  }
  seconds = static_cast<std::time_t>(value);
  return true;
}

}  // namespace

std::string make_date_stamp(const char* source_date_epoch, std::time_t now) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm parts{};
  std::time_t fixed;
  if (parse_epoch(source_date_epoch, fixed)) {
    gmtime_r(&fixed, &parts);
  } else {
    localtime_r(&now, &parts);
  }
  char text[64];
  // The % 7 and % 12 keep the name indexes in range, and %2d pads a one-digit day with a space. A
  // full line is 25 bytes with its newline, which fits the 64-byte buffer.
  std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %04d\n", kDays[parts.tm_wday % 7],
                kMonths[parts.tm_mon % 12], parts.tm_mday, parts.tm_hour, parts.tm_min,
                parts.tm_sec, parts.tm_year + 1900);
  return text;
}

}  // namespace job
