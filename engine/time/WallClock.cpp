/*
 * Converts between UTC milliseconds and local calendar fields, using one stored offset instead of
 * asking the system each time. The present comes from the system clock until a simulated start is
 * set, and then from a nanosecond counter that Advance moves. ParseLocal applies the offset in
 * force when it is called, so set the offset before a simulated local start.
 */
#include "engine/time/WallClock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>

namespace engine {
namespace {

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // For 1970-01-01 the month index is 10 and doy is 306; with era 4 and yoe 369 the result is 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out leap days before dividing: day 1460, a 29 February, gives 1459 / 365 = 3 and stays
  // in its year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

int SystemUtcOffset() {
  std::time_t now = std::time(nullptr);
  std::tm local{}, utc{};
  localtime_r(&now, &local);
  gmtime_r(&now, &utc);
  int64_t l = DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) * 86400 + local.tm_hour * 3600 +
              local.tm_min * 60 + local.tm_sec;
  // Both sides include the date, so local 01:00 against 23:00 UTC the day before gives 7200.
  int64_t u = DaysFromCivil(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday) * 86400 + utc.tm_hour * 3600 +
              utc.tm_min * 60 + utc.tm_sec;
  return static_cast<int>(l - u);
}

// The simulated clock's span: what 64-bit nanoseconds hold, 1677-09-21 to 2262-04-11.
constexpr int64_t kMaxNs = std::numeric_limits<int64_t>::max();
constexpr int64_t kMaxMs = kMaxNs / 1000000;

}  // namespace

WallClock::WallClock() : utcOffset_(SystemUtcOffset()) {}

void WallClock::SetSimulated(int64_t utcMs) {
  simulated_ = true;
  // Clamping comes before the multiplication, which could otherwise overflow.
  simulatedUtcNs_ = std::clamp(utcMs, -kMaxMs, kMaxMs) * 1000000;
}

bool WallClock::SetSimulatedLocal(const std::string& localText) {
  int64_t ms = 0;
  // A date beyond the span is refused here, where SetSimulated would clamp it.
  if (!ParseLocal(localText, ms) || ms < -kMaxMs || ms > kMaxMs) return false;
  SetSimulated(ms);
  return true;
}

void WallClock::Advance(double seconds) {
  // The negated test also turns away NaN, so the clock cannot step back.
  if (!simulated_ || !(seconds > 0)) return;
  // At the end of its span the clock stops rather than wrapping round to 1677.
  const double ns = seconds * 1e9 + 0.5;
  int64_t next = kMaxNs;
  // The size test must come first, since casting a double of 2^63 or more to int64_t is undefined.
  if (ns >= static_cast<double>(kMaxNs) || __builtin_add_overflow(simulatedUtcNs_, static_cast<int64_t>(ns), &next))
    next = kMaxNs;
  simulatedUtcNs_ = next;
}

int64_t WallClock::NowUtcMs() const {
  if (simulated_) return simulatedUtcNs_ / 1000000;
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

LocalTime WallClock::ToLocal(int64_t utcMs) const {
  int64_t ms = utcMs + static_cast<int64_t>(utcOffset_) * 1000;
  // Rounds down before 1970 too: -1 ms becomes second -1 with 999 ms, and then day -1 at 23:59:59.
  int64_t secs = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
  int64_t rem = secs - days * 86400;
  LocalTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>(rem % 3600 / 60);
  t.second = static_cast<int>(rem % 60);
  t.millisecond = static_cast<int>(ms - secs * 1000);
  // Adding 11 keeps the remainder positive for negative days; day 0 gives 4.
  t.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  return t;
}

LocalTime WallClock::NowLocal() const { return ToLocal(NowUtcMs()); }

int WallClock::DayKey() const {
  LocalTime t = NowLocal();
  return t.year * 10000 + t.month * 100 + t.day;
}

std::string WallClock::FormatLocal(int64_t utcMs) const {
  LocalTime t = ToLocal(utcMs);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

bool WallClock::ParseLocal(const std::string& text, int64_t& utcMs) const {
  int y, mo, d, h, mi, s;
  char sep;
  if (std::sscanf(text.c_str(), "%d-%d-%d%c%d:%d:%d", &y, &mo, &d, &sep, &h, &mi, &s) != 7) return false;
  if ((sep != 'T' && sep != ' ') || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 ||
      s < 0 || s > 60 || y < -100000 || y > 100000)
    return false;
  // With an offset of 3600, 01:00:00 on 1970-01-01 gives 0. A second of 60 runs into the next
  // minute.
  int64_t secs = DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s - utcOffset_;
  utcMs = secs * 1000;
  return true;
}

}  // namespace engine
