// A menu's click handlers belong to the menu: once its object is removed the
// buttons, which may live on, no longer reach it.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "flow/register.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// Id and name are the same, so a ref in the scene and a lookup in ids use one string.
Json object(const std::string& id, Json extra = Json::object()) {
  Json o = {{"id", id}, {"name", id}};
  o.update(extra);
  return o;
}

TEST(MenuClickHandlers, StopWhenTheirComponentIsRemoved) {
  TypeRegistry types;
  // Must come before the load, since a scene that names an unregistered component type is refused.
  register_flow(types);
  testing::TestGame game;
  game.add_scene("level", {{"objects",
                            {object("host", {{"components",
                                              {{{"type", "menugame"},
                                                {"fields",
                                                 {{"stopb", {{"ref", "pause"}}},
                                                  {"menu", {{"ref", "menu"}}},
                                                  {"asli", {{"ref", "hud"}}}}}},
                                               {{"type", "timnim"},
                                                {"fields", {{"buttontimenim", {{"ref", "slow"}}}}}}}}}),
                             object("pause", {{"button", Json::object()}}),
                             object("slow", {{"button", Json::object()}}),
                             object("hud"), object("menu", {{"active", false}})}}});
  Engine engine(types, game.data(), testing::test_parts());
  ASSERT_FALSE(engine.load_scene_now("level"));
  // The menu components attach their click handlers when they start, which takes one frame.
  engine.run_frame();
  const auto& ids = engine.scene_context()->ids;

  // Shows that the handler works while its component lives. Without this, the unchanged values at
  // the end would prove nothing.
  ids.at("slow").part<Button>()->invoke_click();
  ASSERT_FLOAT_EQ(engine.time_scale(), 0.05f) << "the handlers are attached once started";

  ids.at("host").remove();
  // Completes the removal. The id can still be looked up afterwards, but its handle is no longer
  // valid.
  engine.run_frame();
  ASSERT_FALSE(ids.at("host").valid());
  // Back to 1, so that a handler still attached to the slow button would show by setting 0.05
  // again.
  engine.services().time().set_time_scale(1);

  ids.at("pause").part<Button>()->invoke_click();
  ids.at("slow").part<Button>()->invoke_click();
  EXPECT_FLOAT_EQ(engine.time_scale(), 1.0f);
  // hud was loaded active and menu inactive, so these two show that the pause click switched
  // neither.
  EXPECT_TRUE(ids.at("hud").active_self());
  EXPECT_FALSE(ids.at("menu").active_self());
}

}  // namespace
}  // namespace zd
