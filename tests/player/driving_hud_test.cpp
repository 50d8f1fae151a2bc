// What the player's own driving display reads from a running level.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "play/register.hpp"
#include "player/driving_hud.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// A car and a level timer; the timer's object shows its own count when it
// carries a text and is active.
Json level(bool timer_text, bool timer_active) {
  // The count of 42 lives in the component's field, so the timer has a time even when its object
  // shows nothing.
  Json timer = {{"id", "level-timer"},
                {"name", "level-timer"},
                {"active", timer_active},
                {"components", {{{"type", "timergame"}, {"fields", {{"timeLeft", 42}}}}}}};
  // The text needs a rect to be laid out in; both go on the same object that carries the timer.
  if (timer_text) {
    timer["rect"] = {{"size", {200, 60}}, {"pivot", {0.5, 0.5}}};
    timer["text"] = "42";
  }
  // The car is no more than an object tagged "Player", which is enough here for read() to give
  // facts.
  return {{"objects", {{{"name", "car"}, {"tag", "Player"}, {"position", {0, 0, 0}}}, timer}}};
}

TEST(DrivingHudTest, TheTimeLeftShowsOnlyWhereTheLevelDoesNotShowItsOwn) {
  struct Case {
    const char* what;
    bool text, active;
    bool hud_time;
  } cases[] = {
      {"a level with no count of its own", false, true, true},
      {"a level showing its own count", true, true, false},
      {"its count still hidden (the intro)", true, false, true},
  };
  // Each case builds its own registry, game and engine, so no level carries over.
  for (const auto& c : cases) {
    TypeRegistry types;
    register_play(types);
    testing::TestGame game;
    game.add_scene("level", level(c.text, c.active));
    Engine engine(types, game.data(), testing::test_parts());
    ASSERT_FALSE(engine.load_scene_now("level")) << c.what;
    DrivingHud hud;
    const auto facts = hud.read(engine);
    // Stops the test before the empty result could be dereferenced below.
    ASSERT_TRUE(facts) << c.what;
    EXPECT_EQ(facts->time_left.has_value(), c.hud_time) << c.what;
    if (c.hud_time) {
      // No frame runs between loading and reading, so the time is still the full 42. In the intro
      // case it must be found although the timer's object is inactive.
      EXPECT_FLOAT_EQ(*facts->time_left, 42) << c.what;
    }
  }
}

TEST(DrivingHudTest, NothingOutsideALevelWithACar) {
  TypeRegistry types;
  register_play(types);
  testing::TestGame game;
  game.add_scene("menu", {{"objects", {{{"name", "title"}, {"text", "Zolmandrive"}}}}});
  Engine engine(types, game.data(), testing::test_parts());
  ASSERT_FALSE(engine.load_scene_now("menu"));
  DrivingHud hud;
  // The menu has a text but no object tagged "Player" and no timer, so the result is empty.
  EXPECT_FALSE(hud.read(engine));
}

}  // namespace
}  // namespace zd
