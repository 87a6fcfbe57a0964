// The injectable wall clock and the seeded random source.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/time/Random.h"
#include "engine/time/WallClock.h"

using namespace engine;

namespace {

// Drives clocks set to a chosen instant, and random sources given a chosen seed, so that results
// are exact and repeatable. Tests that read calendar fields first fix the UTC offset, which keeps
// the machine's own time zone out of the answer. They then parse or set a time, step it, and read
// it back as text, day key or fields. The random tests compare generators draw by draw.
TEST(WallClock, SimulatedLocalTimeParsesFormatsAndAdvances) {
  WallClock c;
  c.SetUtcOffsetSeconds(8 * 3600);
  ASSERT_TRUE(c.SetSimulatedLocal("2026-03-01T23:59:30"));
  EXPECT_EQ(c.NowText(), "2026-03-01 23:59:30");
  EXPECT_EQ(c.DayKey(), 20260301);
  c.Advance(31);
  EXPECT_EQ(c.NowText(), "2026-03-02 00:00:01");
  EXPECT_EQ(c.DayKey(), 20260302);
  // UTC is eight hours behind.
  EXPECT_EQ(c.NowUtcMs() % (86400 * 1000), (16 * 3600 + 1) * 1000);
}

TEST(WallClock, RejectsMalformedTimes) {
  WallClock c;
  // One fault each: nothing at all, no time part, month 13, a wrong separator, hour 25.
  for (const char* bad : {"", "2026-03-01", "2026-13-01T00:00:00", "2026-03-01X10:00:00", "2026-03-01T25:00:00"}) {
    int64_t ms = 0;
    EXPECT_FALSE(c.ParseLocal(bad, ms)) << bad;
  }
}

TEST(WallClock, HandlesDatesAcrossLeapYearsAndEpoch) {
  WallClock c;
  c.SetUtcOffsetSeconds(0);
  int64_t ms = 0;
  ASSERT_TRUE(c.ParseLocal("2024-02-29 12:00:00", ms));
  EXPECT_EQ(c.FormatLocal(ms), "2024-02-29 12:00:00");
  EXPECT_EQ(c.FormatLocal(0), "1970-01-01 00:00:00");
  // 1 January 1970 was a Thursday, so 4 means weekdays count from Sunday as 0.
  EXPECT_EQ(c.ToLocal(0).weekday, 4);
}

// The simulated clock counts 64-bit nanoseconds: times beyond 1677..2262 are refused, and a
// huge step stops the clock at the end of its span instead of wrapping it round to 1677.
TEST(WallClock, SimulatedTimeStaysInsideWhatTheNanosecondsHold) {
  WallClock c;
  c.SetUtcOffsetSeconds(0);
  // Signed 64-bit nanoseconds run from 1677-09-21 to 2262-04-11, so the two middle dates miss the
  // span by a day or less.
  for (const char* outside : {"1600-01-01T00:00:00", "1677-09-20T00:00:00", "2262-04-12T00:00:00", "9999-12-31T23:59:59"})
    EXPECT_FALSE(c.SetSimulatedLocal(outside)) << outside;
  int64_t ms = 0;
  EXPECT_FALSE(c.ParseLocal("2000000000-01-01T00:00:00", ms)) << "a year whose seconds overflow";
  ASSERT_TRUE(c.SetSimulatedLocal("2262-04-10T00:00:00"));
  const int64_t before = c.NowUtcMs();
  // Even the smallest step, 1e12 s, is 1e21 ns, past the 64-bit limit of about 9.2e18.
  for (double step : {1e12, std::numeric_limits<double>::infinity(), 1e308}) {
    c.Advance(step);
    EXPECT_GE(c.NowUtcMs(), before) << step;
    EXPECT_EQ(c.NowLocal().year, 2262) << step;
  }
  c.SetSimulated(std::numeric_limits<int64_t>::min());
  EXPECT_EQ(c.NowLocal().year, 1677);
  c.Advance(1);
  EXPECT_EQ(c.NowLocal().year, 1677);
}

TEST(WallClock, HeadlessFramesAdvanceTheSimulatedClock) {
  Engine e;
  e.clock().SetSimulated(1000000);
  e.Step(600);
  EXPECT_EQ(e.clock().NowUtcMs(), 1000000 + 10000);
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
  Random a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    int x = a.Range(1, 7);
    EXPECT_EQ(x, b.Range(1, 7));
    EXPECT_GE(x, 1);
    EXPECT_LT(x, 7);
    if (x != c.Range(1, 7)) differs = true;
    float f = a.Range(-2.0f, 3.0f);
    // Drawn only to keep b level with a; without it the next integers would come from different
    // places in the sequence.
    b.Range(-2.0f, 3.0f);
    EXPECT_GE(f, -2.0f);
    EXPECT_LE(f, 3.0f);
  }
  EXPECT_TRUE(differs);
  // An empty or reversed range gives its lower bound.
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(5, 2), 5);
}

TEST(Random, CoversEveryValueOfASmallRange) {
  Random r(1);
  int seen[6] = {};
  for (int i = 0; i < 600; ++i) ++seen[r.Range(0, 6)];
  // An even spread gives 100 of each, and the fixed seed makes the counts the same on every run.
  for (int n : seen) EXPECT_GT(n, 60);
}

}  // namespace
