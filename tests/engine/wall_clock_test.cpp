/*
 * Pins down how the clocks read, move and convert between local ticks, UTC seconds and zone
 * offset. The scripted clock is started from ISO text through clock_at, moved with advance or set,
 * and then read back as text, ticks or Unix seconds, so that an error in one view shows against
 * another. The machine-backed clocks have no fixed expected values, so their readings are checked
 * against each other.
 */
#include "engine/wall_clock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/datetime.hpp"

namespace zd {
namespace {

// Turns text into a reading in the clock's zone. Text with an offset is converted, so 08:30+00:00
// becomes 12:00 on a +03:30 clock, while text without one is taken as already local. A failure is
// recorded without stopping the test, and a default reading comes back.
LocalDateTime read(const char* text, const WallClock& clock) {
  const auto parsed = parse_iso8601(text);
  EXPECT_TRUE(parsed.has_value()) << text;
  const auto local = parsed ? to_local(*parsed, clock) : std::nullopt;
  EXPECT_TRUE(local.has_value()) << text;
  return local.value_or(LocalDateTime{});
}

// The text must parse and carry an offset, because the offset becomes the clock's zone.
ScriptedClock clock_at(const char* text) {
  const auto parsed = parse_iso8601(text);
  EXPECT_TRUE(parsed && parsed->offset_minutes) << text;
  return ScriptedClock({parsed->ticks, parsed->offset_minutes.value_or(0)});
}

TEST(ScriptedClock, StartsAtTheGivenReadingInItsZone) {
  const ScriptedClock clock = clock_at("2026-03-01T12:00:00.0000000+03:30");
  EXPECT_EQ(format_roundtrip(clock.now()), "2026-03-01T12:00:00.0000000+03:30");
  EXPECT_EQ(clock.utc_unix_seconds(), 1'772'353'800);  // 08:30 UTC
  // 3 x 60 + 30 = 210 minutes, and the same at both ends of the range: the scripted zone has no
  // seasonal change.
  EXPECT_EQ(clock.offset_at_utc(0), 210);
  EXPECT_EQ(clock.offset_at_utc(kMaxTicks), 210);
}

TEST(ScriptedClock, AdvancesBySecondsWithoutLosingParts) {
  struct Case {
    double step;
    int repeats;
    int64_t ticks;
  };
  // The totals are compared exactly. A step such as 1/60 s is 166,666.67 ticks, so cutting each
  // step to whole ticks would lose 40 ticks over 60 steps; the clock has to carry the fraction.
  const Case cases[] = {
      {0.02, 50, kTicksPerSecond},
      {0.02, 180'000, 3600 * kTicksPerSecond},  // an hour of default frames
      {1.0 / 60, 60, kTicksPerSecond},
      {1.0 / 3, 3, kTicksPerSecond},
      {0.3, 10, 3 * kTicksPerSecond},
      {0.00000003, 10, 3},  // below a tick each time, but not together
      {3600, 12, 12 * kTicksPerHour},
      {-0.5, 4, -2 * kTicksPerSecond},
      {0, 5, 0},
  };
  for (const Case& c : cases) {
    ScriptedClock clock = clock_at("2026-03-01T12:00:00.0000000+03:30");
    const int64_t start = clock.now().ticks;
    for (int i = 0; i < c.repeats; ++i) clock.advance(c.step);
    EXPECT_EQ(clock.now().ticks - start, c.ticks) << c.step << " x " << c.repeats;
  }
}

TEST(ScriptedClock, UnixSecondsFollowTheLocalReading) {
  ScriptedClock clock = clock_at("2026-03-01T12:00:00.0000000+03:30");
  // 0.999 s is still inside the same second, so the Unix reading rounds down; the next 0.001 s
  // completes it.
  clock.advance(0.999);
  EXPECT_EQ(clock.utc_unix_seconds(), 1'772'353'800);
  clock.advance(0.001);
  EXPECT_EQ(clock.utc_unix_seconds(), 1'772'353'801);
  // 1 + 86,399 seconds make exactly one day, so the date moves on and the time of day returns to
  // 12:00.
  clock.advance(86'399);
  EXPECT_EQ(clock.utc_unix_seconds(), 1'772'353'800 + 86'400);
  EXPECT_EQ(format_roundtrip(clock.now()), "2026-03-02T12:00:00.0000000+03:30");
}

TEST(ScriptedClock, NonFiniteAndHugeStepsDoNotBreakIt) {
  ScriptedClock clock = clock_at("2026-03-01T12:00:00.0000000+03:30");
  const LocalDateTime before = clock.now();
  // Steps that are not finite are ignored, whereas the huge but finite ones below run to the end
  // of the range.
  clock.advance(std::numeric_limits<double>::quiet_NaN());
  clock.advance(std::numeric_limits<double>::infinity());
  clock.advance(-std::numeric_limits<double>::infinity());
  EXPECT_EQ(clock.now().ticks, before.ticks);

  clock.advance(1e300);
  EXPECT_EQ(format_roundtrip(clock.now()), "9999-12-31T23:59:59.9999999+03:30");
  clock.advance(-1e300);
  // The lower stop is 0001-01-01T00:00 in UTC, while the upper stop above was the last tick of the
  // local reading. With a positive offset these are the tighter limits, and they keep both views
  // within range.
  EXPECT_EQ(clock.utc_unix_seconds(), -62'135'596'800);
  // One second counts at once, so nothing of the huge step is left over to be worked off first.
  clock.advance(1);
  EXPECT_EQ(clock.utc_unix_seconds(), -62'135'596'799);
}

TEST(ScriptedClock, SetMovesToTheMomentAndKeepsTheZone) {
  ScriptedClock clock = clock_at("2026-03-01T12:00:00.0000000+03:30");
  clock.advance(0.00000005);  // half a tick carried, then dropped by set
  clock.set(read("2026-06-01T08:30:00.0000000+00:00", clock));
  EXPECT_EQ(format_roundtrip(clock.now()), "2026-06-01T12:00:00.0000000+03:30");
  clock.set(read("2026-06-02T09:15:00", clock));
  EXPECT_EQ(format_roundtrip(clock.now()), "2026-06-02T09:15:00.0000000+03:30");
  // The reading comes in at offset 0, but set takes only its moment; the clock stays at 210
  // minutes.
  clock.set({ticks_from_unix_seconds(0).value(), 0});
  EXPECT_EQ(clock.utc_unix_seconds(), 0);
  EXPECT_EQ(clock.now().offset_minutes, 210);
  // Another half tick. Had the half from before set survived, the two would add up to one whole
  // tick and the exact comparison below would fail.
  clock.advance(0.00000005);
  EXPECT_EQ(clock.utc_unix_seconds(), 0);
  EXPECT_EQ(clock.now().ticks, ticks_from_unix_seconds(0).value() + 210 * kTicksPerMinute);
}

TEST(ScriptedClock, WildReadingsAreClampedToTheRange) {
  // Taking 840 minutes from INT64_MIN would overflow, so the reading has to be clamped without
  // that plain subtraction.
  const ScriptedClock low({INT64_MIN, 840});
  EXPECT_EQ(low.utc_unix_seconds(), -62'135'596'800);
  const ScriptedClock high({INT64_MAX, -840});
  EXPECT_EQ(high.utc_unix_seconds(), 253'402'300'799);
  // UTC stops at its maximum, and the local reading at -14:00 lies 14 hours below it.
  EXPECT_EQ(high.now().ticks, kMaxTicks - 14 * kTicksPerHour);
}

// The machine's zone is whatever TZ says; these only check that the readings
// agree with one another and with the system's own time.
TEST(MachineClocks, LocalReadingUtcSecondsAndOffsetAgree) {
  const SystemClock system;
  const ScriptedClock scripted = ScriptedClock::from_machine();
  // The casts give both entries one type, which a braced list in a range-for needs.
  for (const WallClock* clock : {static_cast<const WallClock*>(&system),
                                 static_cast<const WallClock*>(&scripted)}) {
    const LocalDateTime now = clock->now();
    const int64_t utc = now.ticks - int64_t{now.offset_minutes} * kTicksPerMinute;
    EXPECT_EQ(clock->offset_at_utc(utc), now.offset_minutes);
    // The readings are taken one after another, so a few seconds of difference are allowed.
    EXPECT_LE(std::abs(unix_seconds_from_ticks(utc) - clock->utc_unix_seconds()), 5);
    EXPECT_LE(std::abs(clock->utc_unix_seconds() - system.utc_unix_seconds()), 5);
    EXPECT_LE(std::abs(now.offset_minutes), kMaxOffsetMinutes);
  }
}

TEST(MachineClocks, TheScriptedMachineClockStandsStillUntilMoved) {
  ScriptedClock clock = ScriptedClock::from_machine();
  const LocalDateTime start = clock.now();
  EXPECT_EQ(clock.now().ticks, start.ticks);
  clock.advance(90);
  const LocalDateTime later = clock.now();
  // The difference is taken in UTC, so a zone change within the 90 seconds would not disturb it.
  const int64_t utc_start = start.ticks - int64_t{start.offset_minutes} * kTicksPerMinute;
  const int64_t utc_later = later.ticks - int64_t{later.offset_minutes} * kTicksPerMinute;
  EXPECT_EQ(utc_later - utc_start, 90 * kTicksPerSecond);
}

}  // namespace
}  // namespace zd
