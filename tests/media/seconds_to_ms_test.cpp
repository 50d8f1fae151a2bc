// The time text of the now-playing line: whole minutes and seconds, each at
// least two digits, the minutes growing past two digits from 100 on.
#include <gtest/gtest.h>

#include <limits>

#include "media/NowPlaying.hpp"

namespace zd {
namespace {

TEST(SecondsToMS, FormatsWholeMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {
      {0, "00:00"},
      {0.999f, "00:00"},  // the fraction is dropped, not rounded
      {9, "00:09"},
      {59.99f, "00:59"},
      {60, "01:00"},
      {75.9f, "01:15"},
      {3725, "62:05"},
      {5999.9f, "99:59"},
      {6000, "100:00"},
      {6059.5f, "100:59"},
      {59999, "999:59"},
      {60000, "1000:00"},
      // Negative positions keep the sign on both parts, as truncation gives them.
      {-75.9f, "-01:-15"},
      {-0.5f, "00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(NowPlaying::SecondsToMS(c.seconds), c.text) << c.seconds;
}

// Beyond what a 32-bit count of seconds holds the text saturates rather than
// running into undefined conversions.
TEST(SecondsToMS, HoldsOutOfRangeInputsAtTheLimits) {
  EXPECT_EQ(NowPlaying::SecondsToMS(1e12f), "35791394:07");
  EXPECT_EQ(NowPlaying::SecondsToMS(-1e12f), "-35791394:-08");
  EXPECT_EQ(NowPlaying::SecondsToMS(std::numeric_limits<float>::infinity()), "35791394:07");
  EXPECT_EQ(NowPlaying::SecondsToMS(std::numeric_limits<float>::quiet_NaN()), "00:00");
}

}  // namespace
}  // namespace zd
