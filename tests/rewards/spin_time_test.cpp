// How the wheel's stored next-spin moment reads back: texts that a damaged
// or hand-edited store may hold, texts written in another zone, and the
// count-down text at its edges.
#include "rewards/spin_time.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/datetime.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

constexpr std::string_view kKey = "LuckyWheel_NextSpinTime";

// A zone without daylight-saving changes, so every case reads one way.
class FixedClock final : public WallClock {
 public:
  FixedClock(int64_t local_ticks, int32_t offset_minutes) : now_{local_ticks, offset_minutes} {}
  LocalDateTime now() const override { return now_; }
  int64_t utc_unix_seconds() const override {
    return unix_seconds_from_ticks(now_.ticks - int64_t{now_.offset_minutes} * kTicksPerMinute);
  }
  int32_t offset_at_utc(int64_t) const override { return now_.offset_minutes; }

 private:
  LocalDateTime now_;
};

int64_t ticks_at(CivilDateTime t) { return *to_ticks(t); }

const FixedClock& tehran_noon() {
  static const FixedClock clock(ticks_at({2026, 3, 1, 12, 0, 0, 0}), 210);
  return clock;
}

TEST(SpinTime, StoredTextsReadAsTheMomentTheyName) {
  struct Case {
    const char* stored;
    bool ready;
    int64_t remaining;
  };
  const Case cases[] = {
      {"", true, 0},
      {"tomorrow", true, 0},
      {"2026-03-01 13:00:00", true, 0},                     // no T
      {" 2026-03-01T13:00:00.0000000+03:30", true, 0},      // white space is damage
      {"2026-03-01T13:00:00.0000000+03:30x", true, 0},
      {"2026-02-30T13:00:00.0000000+03:30", true, 0},       // no such day
      {"2026-03-01T24:00:00.0000000+03:30", true, 0},
      {"2026-03-01T13:00:00.0000000+15:00", true, 0},       // no such zone
      {"2026-03-01T12:00:00.0000000+03:30", true, 0},       // reached exactly
      {"2026-03-01T11:59:59.9999999+03:30", true, 0},
      {"2026-03-01T12:00:00.0000001+03:30", false, 1},
      {"2026-03-01T13:00:00.0000000+03:30", false, kTicksPerHour},
      {"2026-03-01T13:00:00", false, kTicksPerHour},        // no offset: already local
      {"2026-03-01T09:30:00Z", false, kTicksPerHour},       // UTC into the local zone
      {"2026-03-01T13:00:00.5+04:30", false, kTicksPerSecond / 2},
      {"2026-03-01T13:00:00-01:00", false, 5 * kTicksPerHour + 30 * kTicksPerMinute},
      {"2026-03-03T00:00:00.0000000+03:30", false, 36 * kTicksPerHour},
  };
  for (const Case& c : cases) {
    testing::MemoryStore store;
    store.set_string(kKey, c.stored);
    EXPECT_EQ(spin_time::free_spin_ready(store, kKey, tehran_noon()), c.ready) << c.stored;
    EXPECT_EQ(spin_time::remaining_ticks(store, kKey, tehran_noon()), c.remaining) << c.stored;
  }
}

TEST(SpinTime, StartingTheCoolDownWritesTheRoundTripTextAndFlushes) {
  testing::MemoryStore store;
  spin_time::start_cooldown(store, kKey, tehran_noon(), 12 * kTicksPerHour + 3);
  EXPECT_EQ(store.get_string(kKey, ""), "2026-03-02T00:00:00.0000003+03:30");
  EXPECT_EQ(store.flushes, 1);
  EXPECT_EQ(spin_time::remaining_ticks(store, kKey, tehran_noon()), 12 * kTicksPerHour + 3);
}

TEST(SpinTime, CountDownTextKeepsWholeHoursAndDropsFractions) {
  struct Case {
    int64_t ticks;
    const char* text;
  };
  const Case cases[] = {
      {0, "00:00:00"},
      {-kTicksPerHour, "00:00:00"},
      {kTicksPerSecond - 1, "00:00:00"},
      {kTicksPerSecond, "00:00:01"},
      {12 * kTicksPerHour - 1, "11:59:59"},
      {30 * kTicksPerHour + 5 * kTicksPerSecond, "30:00:05"},
      {59 * kTicksPerMinute + 59 * kTicksPerSecond, "00:59:59"},
      {123 * kTicksPerHour + 4 * kTicksPerMinute, "123:04:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(spin_time::format_remaining(c.ticks), c.text) << c.ticks;
}

// Hours that a designer may type into either wheel's cool-down field: the
// moment saturates at the ends of the date range, with no overflow.
TEST(SpinTime, HugeCoolDownsSaturateAtTheEndsOfTheDateRange) {
  const int64_t now = tehran_noon().now().ticks;
  struct Case {
    double hours;
    int64_t ticks;      // what the cool-down is, in ticks
    int64_t next;       // the stored moment
  };
  const std::vector<Case> cases = {
      {12, 12 * kTicksPerHour, now + 12 * kTicksPerHour},
      {0.5, kTicksPerHour / 2, now + kTicksPerHour / 2},
      {2147483647.0, kMaxTicks, kMaxTicks},
      {-2147483647.0, -kMaxTicks, 0},
      {1e300, kMaxTicks, kMaxTicks},
      {-1e300, -kMaxTicks, 0},
      {std::numeric_limits<double>::infinity(), kMaxTicks, kMaxTicks},
      {std::numeric_limits<double>::quiet_NaN(), 0, now},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hours);
    EXPECT_EQ(spin_time::hours_to_ticks(c.hours), c.ticks);
    testing::MemoryStore store;
    spin_time::start_cooldown(store, kKey, tehran_noon(), spin_time::hours_to_ticks(c.hours));
    EXPECT_EQ(spin_time::remaining_ticks(store, kKey, tehran_noon()), std::max<int64_t>(c.next - now, 0));
    EXPECT_EQ(spin_time::free_spin_ready(store, kKey, tehran_noon()), c.next <= now);
    // The first moment of the range, written at +03:30, lies before it in
    // UTC and reads as no moment: the spin is ready, as it should be.
    const auto next = spin_time::stored(store, kKey, tehran_noon());
    if (c.next > 0) {
      ASSERT_TRUE(next) << store.get_string(kKey, "");
      EXPECT_EQ(next->ticks, c.next);
    }
  }
  // The widest cool-downs added to now in the raw form too.
  for (const int64_t ticks : {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()}) {
    testing::MemoryStore store;
    spin_time::start_cooldown(store, kKey, tehran_noon(), ticks);
    EXPECT_EQ(spin_time::free_spin_ready(store, kKey, tehran_noon()), ticks < 0);
    EXPECT_EQ(spin_time::remaining_ticks(store, kKey, tehran_noon()), ticks > 0 ? kMaxTicks - now : 0);
  }
}

}  // namespace
}  // namespace zd
