// SPDX-License-Identifier: MIT
#include "engine/core/DateTime.h"

#include <cctype>
#include <cstdio>

#include "engine/core/Clock.h"

namespace td {

namespace {

// Days since 0001-01-01 for a proleptic Gregorian date (Howard Hinnant's algorithm,
// shifted from the 1970 epoch).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before. 0001-01-01 becomes year 0 with doy 306, and 306 - 719468 + 719162 gives day 0.
  y -= m <= 2;
  // Integer division truncates toward zero, so negative years are shifted by 399 to round down and
  // keep yoe in 0..399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // (153 * month + 2) / 5 is the number of days before a month counted from March = 0: April gives
  // 155 / 5 = 31, May 308 / 5 = 61.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  int64_t daysSince1970 = era * 146097 + static_cast<int64_t>(doe) - 719468;
  return daysSince1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

// The inverse of DaysFromCivil. Day 0 gives z = 306, year 0 of the March count, mp = 10 and d = 1,
// which the last steps turn into 0001-01-01.
void CivilFromDays(int64_t days, int& year, int& month, int& day) {
  int64_t z = days - 719162 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days before dividing. On the last day of an era, 146096 -
  // 100 + 4 - 1 = 145999 gives year 399, where a plain division by 365 would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(y + (m <= 2));
  month = static_cast<int>(m);
  day = static_cast<int>(d);
}

// The month must be 1..12, since it indexes the table. 2000 is a leap year, 1900 is not.
int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : days[m - 1];
}

// Reads exactly count digits, with no sign or spaces. pos and out change only on success.
bool ReadDigits(std::string_view s, size_t& pos, int count, int& out) {
  if (pos + static_cast<size_t>(count) > s.size()) return false;
  int v = 0;
  for (int i = 0; i < count; ++i) {
    char c = s[pos + static_cast<size_t>(i)];
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    v = v * 10 + (c - '0');
  }
  pos += static_cast<size_t>(count);
  out = v;
  return true;
}

}  // namespace

std::optional<int64_t> TicksFromCivil(const CivilTime& t) {
  // The order matters: the month is checked before DaysInMonth uses it as an index. Second 60 is
  // refused, so a leap second has no tick count.
  if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour < 0 || t.hour > 23 || t.minute < 0 ||
      t.minute > 59 || t.second < 0 || t.second > 59 || t.subTicks < 0 || t.subTicks >= TICKS_PER_SECOND)
    return std::nullopt;
  int64_t days = DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
  // 0001-01-02 01:00:00 is 1 * 864000000000 + 3600 * 10000000 = 900000000000 ticks.
  return days * TICKS_PER_DAY + (t.hour * 3600LL + t.minute * 60LL + t.second) * TICKS_PER_SECOND + t.subTicks;
}

CivilTime CivilFromTicks(int64_t ticks) {
  // Moments before the calendar are clamped to 0001-01-01 00:00:00, so the divisions below never
  // see a negative count.
  if (ticks < 0) ticks = 0;
  CivilTime t;
  int64_t days = ticks / TICKS_PER_DAY;
  int64_t rest = ticks % TICKS_PER_DAY;
  CivilFromDays(days, t.year, t.month, t.day);
  int64_t secs = rest / TICKS_PER_SECOND;
  t.subTicks = rest % TICKS_PER_SECOND;
  t.hour = static_cast<int>(secs / 3600);
  t.minute = static_cast<int>(secs / 60 % 60);
  t.second = static_cast<int>(secs % 60);
  return t;
}

std::optional<int64_t> ParseIso8601(std::string_view s) {
  CivilTime t;
  size_t p = 0;
  // The bounds test stands before each s[p++], so a text that ends early is refused without
  // reading past its end.
  if (!ReadDigits(s, p, 4, t.year) || p >= s.size() || s[p++] != '-' || !ReadDigits(s, p, 2, t.month) ||
      p >= s.size() || s[p++] != '-' || !ReadDigits(s, p, 2, t.day))
    return std::nullopt;
  int64_t offsetTicks = 0;
  // A date alone is accepted and means midnight UTC, from the defaults of CivilTime.
  if (p < s.size()) {
    if (s[p] != 'T' && s[p] != 't' && s[p] != ' ') return std::nullopt;
    ++p;
    if (!ReadDigits(s, p, 2, t.hour) || p >= s.size() || s[p++] != ':' || !ReadDigits(s, p, 2, t.minute))
      return std::nullopt;
    // Seconds are optional, and a fraction is accepted only after them.
    if (p < s.size() && s[p] == ':') {
      ++p;
      if (!ReadDigits(s, p, 2, t.second)) return std::nullopt;
      if (p < s.size() && (s[p] == '.' || s[p] == ',')) {
        ++p;
        // The first fraction digit is worth 1000000 ticks, so ".5" adds 5000000. After seven
        // digits the scale reaches 0, and further digits are consumed but add nothing.
        int64_t scale = TICKS_PER_SECOND / 10;
        size_t start = p;
        while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) {
          t.subTicks += (s[p] - '0') * scale;
          scale /= 10;
          ++p;
        }
        if (p == start) return std::nullopt;
      }
    }
    // Without a zone the time is taken as UTC.
    if (p < s.size()) {
      if (s[p] == 'Z' || s[p] == 'z') {
        ++p;
      } else if (s[p] == '+' || s[p] == '-') {
        int sign = s[p] == '-' ? -1 : 1;
        ++p;
        int oh = 0, om = 0;
        if (!ReadDigits(s, p, 2, oh)) return std::nullopt;
        // The colon is optional: "+02:00" and "+0200" mean the same, but the minutes must be
        // there.
        if (p < s.size() && s[p] == ':') ++p;
        if (!ReadDigits(s, p, 2, om) || oh > 23 || om > 59) return std::nullopt;
        offsetTicks = sign * (oh * 3600LL + om * 60LL) * TICKS_PER_SECOND;
      }
    }
  }
  if (p != s.size()) return std::nullopt;
  auto ticks = TicksFromCivil(t);
  if (!ticks) return std::nullopt;
  // Either end of the calendar, reached through an offset, is a moment no form can hold.
  const int64_t utc = *ticks - offsetTicks;
  // "0001-01-01T00:00+01:00" comes to -36000000000 ticks and is refused here, though its date and
  // time are valid on their own.
  if (utc < 0 || utc > MAX_CALENDAR_TICKS) return std::nullopt;
  return utc;
}

std::string FormatIso8601(int64_t ticks) {
  CivilTime t = CivilFromTicks(ticks);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lldZ", t.year, t.month, t.day, t.hour, t.minute,
                t.second, static_cast<long long>(t.subTicks));
  return buf;
}

// Tokens are matched left to right and are case-sensitive: MM is the month, mm the minute. A
// character that starts no token is copied, so "yy" comes out as "yy".
std::string FormatTicks(int64_t ticks, std::string_view pattern) {
  CivilTime t = CivilFromTicks(ticks);
  std::string out;
  char buf[32];
  for (size_t i = 0; i < pattern.size();) {
    auto starts = [&](std::string_view tok) { return pattern.substr(i, tok.size()) == tok; };
    if (starts("yyyy")) { std::snprintf(buf, sizeof buf, "%04d", t.year); out += buf; i += 4; }
    else if (starts("MM")) { std::snprintf(buf, sizeof buf, "%02d", t.month); out += buf; i += 2; }
    else if (starts("dd")) { std::snprintf(buf, sizeof buf, "%02d", t.day); out += buf; i += 2; }
    else if (starts("HH")) { std::snprintf(buf, sizeof buf, "%02d", t.hour); out += buf; i += 2; }
    else if (starts("mm")) { std::snprintf(buf, sizeof buf, "%02d", t.minute); out += buf; i += 2; }
    else if (starts("ss")) { std::snprintf(buf, sizeof buf, "%02d", t.second); out += buf; i += 2; }
    else if (starts("fff")) {
      // Milliseconds are truncated, not rounded: 9999999 sub-ticks print as 999.
      std::snprintf(buf, sizeof buf, "%03lld", static_cast<long long>(t.subTicks / 10000));
      out += buf;
      i += 3;
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

// Fields the pattern does not name keep the CivilTime defaults, so "HH:mm" yields a time on
// 0001-01-01. Each token needs its full digit count: "MM" reads "03", not "3".
std::optional<int64_t> ParseTicks(std::string_view text, std::string_view pattern) {
  CivilTime t;
  size_t p = 0;
  for (size_t i = 0; i < pattern.size();) {
    auto starts = [&](std::string_view tok) { return pattern.substr(i, tok.size()) == tok; };
    int fff = 0;
    if (starts("yyyy")) { if (!ReadDigits(text, p, 4, t.year)) return std::nullopt; i += 4; }
    else if (starts("MM")) { if (!ReadDigits(text, p, 2, t.month)) return std::nullopt; i += 2; }
    else if (starts("dd")) { if (!ReadDigits(text, p, 2, t.day)) return std::nullopt; i += 2; }
    else if (starts("HH")) { if (!ReadDigits(text, p, 2, t.hour)) return std::nullopt; i += 2; }
    else if (starts("mm")) { if (!ReadDigits(text, p, 2, t.minute)) return std::nullopt; i += 2; }
    else if (starts("ss")) { if (!ReadDigits(text, p, 2, t.second)) return std::nullopt; i += 2; }
    else if (starts("fff")) {
      if (!ReadDigits(text, p, 3, fff)) return std::nullopt;
      t.subTicks = fff * 10000LL;
      i += 3;
    } else {
      if (p >= text.size() || text[p] != pattern[i]) return std::nullopt;
      ++p;
      ++i;
    }
  }
  if (p != text.size()) return std::nullopt;
  // Digits alone do not make a date; a text such as 02/30 passes the loop and is refused by the
  // range checks here.
  return TicksFromCivil(t);
}

}  // namespace td
