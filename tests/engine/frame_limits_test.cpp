// A runaway time scale or step length never hangs the frame loop: a frame
// runs at most a bounded number of physics steps, and a time scale that is
// no usable number is refused with a warning.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/engine.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

class StepCounter : public Component {
 public:
  static inline int steps = 0;
  static void describe(TypeBuilder<StepCounter>&) {}
  void on_physics_step() override { ++steps; }
};

class FrameLimits : public ::testing::Test {
 protected:
  explicit FrameLimits(EngineConfig config = {}) {
    types.add<StepCounter>("StepCounter");
    game.add_scene("s", {{"objects", {{{"name", "counter"}, {"components", {{{"type", "StepCounter"}}}}}}}});
    engine = std::make_unique<Engine>(types, game.data(), testing::test_parts(), config);
    EXPECT_FALSE(engine->load_scene_now("s"));
    engine->run_frame();  // the counter starts
    StepCounter::steps = 0;
  }
  size_t count_lines(const std::string& prefix) const {
    size_t n = 0;
    for (const auto& l : engine->log().lines()) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  TypeRegistry types;
  testing::TestGame game;
  std::unique_ptr<Engine> engine;
};

class RefusedTimeScale : public FrameLimits, public ::testing::WithParamInterface<float> {};

TEST_P(RefusedTimeScale, IsAWarningAndNoChange) {
  Time& time = engine->services().time();
  time.set_time_scale(0.5f);
  time.set_time_scale(GetParam());
  EXPECT_EQ(time.time_scale(), 0.5f);
  EXPECT_EQ(count_lines("warning: time scale "), 1u);
  engine->run_frame();
  EXPECT_NEAR(engine->game_time(), 0.02 + 0.01, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Values, RefusedTimeScale,
                         ::testing::Values(-1.0f, -0.0001f, std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity(),
                                           std::numeric_limits<float>::quiet_NaN(),
                                           static_cast<float>(1e39)));

TEST_F(FrameLimits, AHugeTimeScaleRunsAtMostTheStepLimitAndDropsTheRest) {
  engine->services().time().set_time_scale(3e38f);
  engine->run_frame();
  EXPECT_EQ(StepCounter::steps, kMaxPhysicsSteps);
  EXPECT_EQ(count_lines("warning: physics: a frame of "), 1u);
  engine->services().time().set_time_scale(1);
  StepCounter::steps = 0;
  engine->run_frame();
  // Nothing of the dropped time is left to catch up on.
  EXPECT_EQ(StepCounter::steps, 1);
  EXPECT_EQ(count_lines("warning: physics: a frame of "), 1u);
}

TEST_F(FrameLimits, ZeroIsAUsableTimeScale) {
  engine->services().time().set_time_scale(0);
  engine->run_frame();
  EXPECT_EQ(StepCounter::steps, 0);
  EXPECT_EQ(count_lines("warning:"), 0u);
}

class TinySteps : public FrameLimits {
 protected:
  TinySteps() : FrameLimits(EngineConfig{0.02, 1e-12}) {}
};

TEST_F(TinySteps, AStepFarShorterThanTheFrameIsBoundedToo) {
  engine->run_frame();
  EXPECT_EQ(StepCounter::steps, kMaxPhysicsSteps);
  EXPECT_EQ(count_lines("warning: physics: a frame of "), 2u);  // the starting frame too
}

}  // namespace
}  // namespace zd
