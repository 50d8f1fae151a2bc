/*
 * Checks a random source that answers from a queue of scripted values first and from a seeded
 * generator once the queue is empty. Each test builds its own generator, so no queue or failure
 * list carries over between tests. Bounds are inclusive and may come in either order. A scripted
 * value outside them is used up and recorded as a failure text, which stays until take_failures()
 * hands it over, while the caller still gets a number within the range.
 */
#include "engine/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace zd {
namespace {

using Failures = std::vector<std::string>;

TEST(ScriptableRandom, ScriptedValuesComeInTurnThenRealDraws) {
  ScriptableRandom random(7);
  random.script({3, 6, 0, 7});
  EXPECT_EQ(random.scripted_left(), 4u);
  EXPECT_EQ(random.uniform(0, 7), 3);
  EXPECT_EQ(random.uniform(5, 7), 6);
  EXPECT_EQ(random.uniform(0, 0), 0);
  // With the bounds reversed, 7 is still inside 0..7, so the last scripted value passes as an
  // endpoint.
  EXPECT_EQ(random.uniform(7, 0), 7);
  EXPECT_EQ(random.scripted_left(), 0u);
  EXPECT_EQ(random.take_failures(), Failures{});

  // With the script used up these are real draws; 2000 over eight values make a missed one
  // practically impossible.
  std::set<int32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const int32_t v = random.uniform(0, 7);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 7);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 8u);  // every segment of a wheel can come up
}

TEST(ScriptableRandom, AValueOutsideTheRangeIsAFailureNotAnAnswer) {
  struct Case {
    int32_t scripted, min, max;
    std::string failure;
  };
  const std::vector<Case> cases = {
      {7, 0, 5, "random draw 7 is outside 0..5"},
      {-1, 0, 5, "random draw -1 is outside 0..5"},
      {8, 0, 7, "random draw 8 is outside 0..7"},
      {4, 5, 7, "random draw 4 is outside 5..7"},
      {9, 7, 5, "random draw 9 is outside 5..7"},  // reversed bounds name the range plainly
      {3, -2, -5, "random draw 3 is outside -5..-2"},
  };
  for (const Case& c : cases) {
    ScriptableRandom random(1);
    // c.min lies inside the range even when the bounds are reversed: for {9, 7, 5} it is 7, within
    // 5..7.
    random.script({c.scripted, c.min});
    const int32_t v = random.uniform(c.min, c.max);
    EXPECT_GE(v, std::min(c.min, c.max));
    EXPECT_LE(v, std::max(c.min, c.max));
    EXPECT_EQ(random.take_failures(), Failures{c.failure});
    // Taking the failures also empties the list, so a second call finds nothing.
    EXPECT_EQ(random.take_failures(), Failures{});
    // The bad value used its turn; the next scripted one follows.
    EXPECT_EQ(random.uniform(c.min, c.max), c.min);
    EXPECT_EQ(random.take_failures(), Failures{});
  }
}

TEST(ScriptableRandom, FailuresCollectUntilTaken) {
  ScriptableRandom random(1);
  // The 2 between the bad values is in range and adds no text; the other two are reported in draw
  // order.
  random.script({10, 2, 20});
  random.uniform(0, 7);
  random.uniform(0, 7);
  random.uniform(0, 7);
  EXPECT_EQ(random.take_failures(),
            (Failures{"random draw 10 is outside 0..7", "random draw 20 is outside 0..7"}));
}

TEST(ScriptableRandom, ANewScriptReplacesLeftovers) {
  ScriptableRandom random(1);
  random.script({1, 2, 3});
  EXPECT_EQ(random.uniform(0, 7), 1);
  random.script({5});
  EXPECT_EQ(random.scripted_left(), 1u);
  EXPECT_EQ(random.uniform(0, 7), 5);
  // An empty script drops whatever is queued, so the next draw would be a real one.
  random.script({});
  EXPECT_EQ(random.scripted_left(), 0u);
}

TEST(ScriptableRandom, ReversedBoundsDrawBetweenThem) {
  ScriptableRandom random(3);
  std::set<int32_t> seen;
  for (int i = 0; i < 500; ++i) {
    const int32_t v = random.uniform(7, 5);
    ASSERT_GE(v, 5);
    ASSERT_LE(v, 7);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int32_t>{5, 6, 7}));
}

TEST(ScriptableRandom, ExtremeBoundsStayInRange) {
  ScriptableRandom random(5);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(random.uniform(INT32_MAX, INT32_MAX), INT32_MAX);
    EXPECT_EQ(random.uniform(INT32_MIN, INT32_MIN), INT32_MIN);
    // No upper check is needed, as an int32_t cannot exceed INT32_MAX.
    const int32_t v = random.uniform(INT32_MAX - 1, INT32_MAX);
    EXPECT_GE(v, INT32_MAX - 1);
  }
  random.script({INT32_MIN, INT32_MAX});
  EXPECT_EQ(random.uniform(INT32_MAX, INT32_MIN), INT32_MIN);
  EXPECT_EQ(random.uniform(INT32_MIN, INT32_MAX), INT32_MAX);
  EXPECT_EQ(random.take_failures(), Failures{});
}

TEST(ScriptableRandom, ASeedRepeatsItsDrawsAndTheDeviceVaries) {
  ScriptableRandom a(42);
  ScriptableRandom b(42);
  std::vector<int32_t> from_a, from_b;
  for (int i = 0; i < 50; ++i) {
    // Drawing in turns would also show up any state the two generators shared.
    from_a.push_back(a.uniform(0, 1'000'000));
    from_b.push_back(b.uniform(0, 1'000'000));
  }
  EXPECT_EQ(from_a, from_b);

  // Two device-seeded generators agreeing on 50 draws out of a million
  // values each would mean the seed is not random at all.
  ScriptableRandom c;
  ScriptableRandom d;
  std::vector<int32_t> from_c, from_d;
  for (int i = 0; i < 50; ++i) {
    from_c.push_back(c.uniform(0, 1'000'000));
    from_d.push_back(d.uniform(0, 1'000'000));
  }
  EXPECT_NE(from_c, from_d);
}

}  // namespace
}  // namespace zd
