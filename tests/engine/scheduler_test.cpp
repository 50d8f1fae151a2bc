// Timed calls and sequences on a clock the test moves by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scheduler.hpp"

namespace zd {
namespace {

class SchedulerTest : public ::testing::Test {
 protected:
  // One frame of `dt` seconds of game time.
  void frame(double dt = 0.02, bool running = true) {
    // Time moves before the run, so the first frame() runs at 0.02 seconds with count 1.
    now += dt;
    ++count;
    s.set_clock(now, count);
    s.run(running);
  }
  // The frame number is read when the call fires, not when it is made, so "a@3" means that it ran
  // in the third frame.
  std::function<void()> note(const std::string& what) {
    return [this, what] { seen.push_back(what + "@" + std::to_string(count)); };
  }

  Scheduler s;
  double now = 0;
  uint64_t count = 0;
  std::vector<std::string> seen;
  // Only the addresses are used, as the identity of an owner.
  int owner_a = 0, owner_b = 0;
};

TEST_F(SchedulerTest, DelayedCallFiresOnceInTheFirstFrameThatReachesIt) {
  s.call_after(&owner_a, {}, 0.05, std::nullopt, note("a"));
  frame();  // 0.02
  frame();  // 0.04
  EXPECT_TRUE(seen.empty());
  frame();  // 0.06
  frame();
  EXPECT_EQ(seen, std::vector<std::string>{"a@3"});
  // A call without a period leaves the list once it has fired.
  EXPECT_EQ(s.pending_calls(), 0u);
}

TEST_F(SchedulerTest, DueTimesWithinRoundingCountAsReached) {
  // 0.1 + 0.2 is 0.30000000000000004 in doubles; three frames of 0.1 reach it.
  s.call_after(&owner_a, {}, 0.1 + 0.2, std::nullopt, note("a"));
  for (int i = 0; i < 3; ++i) frame(0.1);
  EXPECT_EQ(seen, std::vector<std::string>{"a@3"});
}

TEST_F(SchedulerTest, RepeatingCallRunsAtMostOncePerFrameAndKeepsItsRhythm) {
  s.call_after(&owner_a, {}, 0.01, 0.01, note("r"));
  frame(0.05);  // five periods have passed: still only one call this frame
  EXPECT_EQ(seen, std::vector<std::string>{"r@1"});
  // The next due time is the last due time plus the period, so it catches up
  // by one call a frame.
  frame(0.0);
  frame(0.0);
  // The clock stands at 0.05 from the first frame on, and the due times 0.01, 0.02 and 0.03 are
  // worked off one per frame.
  EXPECT_EQ(seen, (std::vector<std::string>{"r@1", "r@2", "r@3"}));
}

TEST_F(SchedulerTest, EarlierDueFirstThenOrderOfMaking) {
  s.call_after(&owner_a, {}, 0.02, std::nullopt, note("late"));
  s.call_after(&owner_a, {}, 0.01, std::nullopt, note("early"));
  s.call_after(&owner_b, {}, 0.02, std::nullopt, note("late2"));
  frame();
  // One frame reaches all three. Equal due times fall back to the order of making, even across
  // owners.
  EXPECT_EQ(seen, (std::vector<std::string>{"early@1", "late@1", "late2@1"}));
}

TEST_F(SchedulerTest, NothingRunsWhileTheClockStands) {
  s.call_after(&owner_a, {}, 0.0, std::nullopt, note("a"));
  // The coroutine takes the vector as a parameter instead of capturing it: the lambda is gone
  // after this statement, and its captures with it.
  s.start_sequence(&owner_a, {}, [](std::vector<std::string>& out) -> Sequence {
    co_await next_frame();
    out.push_back("seq");
  }(seen));
  frame(0.0, false);
  frame(0.0, false);
  EXPECT_TRUE(seen.empty());
  frame(0.0, true);
  // Stopped frames still count, hence "a@3", and timed calls run before sequences within a frame.
  EXPECT_EQ(seen, (std::vector<std::string>{"a@3", "seq"}));
}

TEST_F(SchedulerTest, CancelAndExpiredOwnersDropTheirCalls) {
  auto token = std::make_shared<int>(0);
  s.call_after(&owner_a, {}, 0.0, 0.02, note("a"));
  s.call_after(&owner_b, token, 0.0, 0.02, note("b"));
  frame();
  s.cancel_calls(&owner_a);
  // Nothing cancels b's call by hand. The scheduler must not keep the token alive itself, or the
  // call would go on.
  token.reset();
  frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"a@1", "b@1"}));
  EXPECT_EQ(s.pending_calls(), 0u);
}

TEST_F(SchedulerTest, CallsMadeByACallWaitForTheNextFrame) {
  s.call_after(&owner_a, {}, 0.0, std::nullopt, [this] {
    seen.push_back("outer@" + std::to_string(count));
    // Already due when it is made, so without the rule it would run within the same frame, and a
    // call that renews itself could loop forever.
    s.call_after(&owner_a, {}, 0.0, std::nullopt, note("inner"));
  });
  frame();
  EXPECT_EQ(seen, std::vector<std::string>{"outer@1"});
  frame();
  EXPECT_EQ(seen, (std::vector<std::string>{"outer@1", "inner@2"}));
}

// The coroutine holds a reference, so the vector has to outlive the sequence.
Sequence waits(std::vector<std::string>& seen) {
  seen.push_back("begin");
  co_await wait_seconds(0.05);
  seen.push_back("after wait");
  co_await next_frame();
  seen.push_back("next frame");
}

TEST_F(SchedulerTest, SequenceRunsToItsFirstWaitAtOnceThenOnGameTime) {
  // The wait counts from time 0, so the frames at 0.02 and 0.04 leave it suspended.
  s.start_sequence(&owner_a, {}, waits(seen));
  EXPECT_EQ(seen, std::vector<std::string>{"begin"});
  frame();
  frame();
  EXPECT_EQ(seen.size(), 1u);
  frame();  // 0.06 has passed 0.05
  EXPECT_EQ(seen.back(), "after wait");
  frame();
  EXPECT_EQ(seen.back(), "next frame");
  EXPECT_EQ(s.running_sequences(), 0u);
}

TEST_F(SchedulerTest, StoppedAndOrphanedSequencesNeverResume) {
  auto token = std::make_shared<int>(0);
  std::vector<std::string> a, b;
  s.start_sequence(&owner_a, {}, waits(a));
  s.start_sequence(&owner_b, token, waits(b));
  s.stop_sequences(&owner_a);
  token.reset();
  // Ten frames make 0.2 seconds, well past the 0.05 that both sequences wait for.
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(a, std::vector<std::string>{"begin"});
  EXPECT_EQ(b, std::vector<std::string>{"begin"});
  EXPECT_EQ(s.running_sequences(), 0u);
}

}  // namespace
}  // namespace zd
