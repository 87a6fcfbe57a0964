#pragma once
// The wall clock the game reads for dates, day keys and time away. Injectable: it can start at
// any moment and advance with the simulated frames (headless) or with the system clock.
#include <cstdint>
#include <string>

namespace engine {

struct LocalTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
  int weekday = 4;  // 0 Sunday
};

class WallClock {
 public:
  // Starts at the system's current time, with the system's time zone, following the system clock.
  WallClock();

  // Starts at a given UTC time in milliseconds; from then on advances only through Advance().
  void SetSimulated(int64_t utcMs);
  // Starts at a local time ("YYYY-MM-DDTHH:MM:SS"), simulated; false when the text is not such a time.
  bool SetSimulatedLocal(const std::string& localText);
  bool simulated() const { return simulated_; }
  void Advance(double seconds);

  int64_t NowUtcMs() const;
  int64_t NowUtcSeconds() const { return NowUtcMs() / 1000; }
  LocalTime NowLocal() const;
  LocalTime ToLocal(int64_t utcMs) const;
  // Local date as year * 10000 + month * 100 + day.
  int DayKey() const;
  // "yyyy-MM-dd HH:mm:ss" in local time.
  std::string FormatLocal(int64_t utcMs) const;
  std::string NowText() const { return FormatLocal(NowUtcMs()); }
  // Parses "yyyy-MM-dd HH:mm:ss" (or with 'T') as local time; false when it does not parse.
  bool ParseLocal(const std::string& text, int64_t& utcMs) const;

  // Offset of local time from UTC, in seconds (fixed for the run so results are repeatable).
  int utcOffsetSeconds() const { return utcOffset_; }
  void SetUtcOffsetSeconds(int s) { utcOffset_ = s; }

 private:
  bool simulated_ = false;
  int64_t simulatedUtcNs_ = 0;  // integer nanoseconds: frame steps add up without drift
  int utcOffset_ = 0;
};

}  // namespace engine
