/*
 * Checks the scene map at two levels: as a picture in memory and as a command that ends with an
 * exit code. The drawing tests load a scene into an Engine, hand it to render_scene_map and read
 * pixels back through the map's own to_pixel, so no pixel position is written down by hand. The
 * command tests fill a MapOptions, call map_command and look at the code, the two text streams and
 * the file on disk. Some use the small course built below, others the game at ZD_GAME_DIR, and
 * pictures are written to the fixture's scratch folder.
 */
#include "app/map_command.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "app/components.hpp"
#include "app/map_image.hpp"
#include "engine/headless_kit.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

using testing::TestGame;

// A straight course: start zone, two checkpoints (hidden until reached, as
// in a level), a finish, a wall and a road.
Json course() {
  // Triggers are 8 wide in x and 2 deep in z, so the pixel probes at x -3 fall within the half
  // width of 4.
  auto trigger = [](const char* id, float z, Json components, bool active) {
    return Json{{"id", id},
                {"name", id},
                {"active", active},
                {"position", {0, 1, z}},
                {"collider", {{"shape", "box"}, {"size", {8, 2, 2}}, {"trigger", true}}},
                {"components", components}};
  };
  Json objects = Json::array();
  objects.push_back({{"id", "road"},
                     {"name", "road"},
                     {"position", {0, 0, 50}},
                     {"scale", {8, 0.1, 120}},
                     {"renderer", {{"mesh", "box"}, {"materials", {"asphalt"}}}}});
  objects.push_back({{"id", "wall"},
                     {"name", "wall"},
                     {"position", {6, 0.5, 50}},
                     {"collider", {{"shape", "box"}, {"size", {0.5, 1, 100}}}}});
  objects.push_back({{"id", "finish-screen"}, {"name", "finish-screen"}, {"active", false}});
  // The chain is made of references alone: the start names cp-1, cp-1's b names cp-2, and cp-2's b
  // names the finish. The finish has no components, so the chain ends there with a length of 3.
  objects.push_back(trigger("start", 0,
                            {{{"type", "checpointstart"},
                              {"fields", {{"checpointA", {{"ref", "cp-1"}}}, {"startA", {{"ref", "start"}}}}}}},
                            true));
  objects.push_back(trigger("cp-1", 30, {{{"type", "checpoint"}, {"fields", {{"a", {{"ref", "cp-1"}}}, {"b", {{"ref", "cp-2"}}}}}}},
                            false));
  objects.push_back(trigger("cp-2", 60, {{{"type", "checpoint"}, {"fields", {{"a", {{"ref", "cp-2"}}}, {"b", {{"ref", "finish"}}}}}}},
                            false));
  objects.push_back(trigger("finish", 90, Json::array(), false));
  // The road's red, green and blue are equal, so a pixel leaning to blue or green must have had
  // something drawn over the road.
  return {{"objects", objects}, {"materials", {{"asphalt", {{"color", {0.2, 0.2, 0.2, 1}}}}}}};
}

class SceneMapTest : public ::testing::Test {
 protected:
  SceneMapTest() {
    register_all_components(types_);
    game_.add_scene("course", course());
  }
  // As fixture members, the registry and the game data outlive the engines that the tests build
  // from them.
  TypeRegistry types_;
  TestGame game_;
};

TEST_F(SceneMapTest, HiddenCheckpointsShowInChainOrderAndShapesLandWhereTheyStand) {
  Engine engine(types_, game_.data(), testing::test_parts());
  ASSERT_FALSE(engine.load_scene_now("course"));
  MapOptions options;
  options.size = 400;
  const SceneMap map = render_scene_map(engine, options);
  EXPECT_EQ(map.chain_length, 3u) << "cp-1, cp-2 and the finish follow the start zone";
  // Converts by truncation and checks no bounds, so the probed points have to lie inside the
  // picture.
  auto at = [&](Vec3 world) {
    const Vec2 p = map.to_pixel(world);
    return map.image->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  // A checkpoint's fill is blue over the grey road; the start zone green.
  const Rgba cp = at({-3, 0, 30});
  EXPECT_GT(cp.b, cp.r + 0.1f);
  const Rgba start = at({-3, 0, 0});
  EXPECT_GT(start.g, start.r + 0.1f);
  // Between the triggers only the road's own colour.
  const Rgba road = at({-3, 0, 45});
  EXPECT_NEAR(road.r, 0.2f, 0.02f);
  EXPECT_NEAR(road.b, 0.2f, 0.02f);
  // Up the picture is +z: the finish is above the start.
  EXPECT_LT(map.to_pixel({0, 0, 90}).y, map.to_pixel({0, 0, 0}).y);
}

TEST_F(SceneMapTest, CommandNamesWhatCannotBeDrawn) {
  MapOptions options;
  options.game = game_.dir();
  options.scene = "no such scene";
  options.png = game_.dir() / "map.png";
  std::ostringstream out, err;
  EXPECT_EQ(map_command(options, types_, out, err), 2);
  EXPECT_NE(err.str().find("no such scene"), std::string::npos) << err.str();

  options.scene = "course";
  options.png = game_.dir() / "missing-folder" / "map.png";
  // Without this the first failure's text would still be in the stream when the second is
  // searched.
  err.str("");
  EXPECT_EQ(map_command(options, types_, out, err), 2);
  EXPECT_NE(err.str().find("missing-folder/map.png: cannot be written"), std::string::npos) << err.str();

  options.png = game_.dir() / "map.png";
  EXPECT_EQ(map_command(options, types_, out, err), 0) << err.str();
  // file_size throws when the file is missing, so this line also fails if the command reported
  // success without writing.
  EXPECT_TRUE(std::filesystem::file_size(options.png) > 100);
}

TEST_F(SceneMapTest, AutoplayDrawsTheWayTheAutopilotDroveInItsOwnColour) {
  MapOptions options;
  options.game = ZD_GAME_DIR;
  options.scene = "level1";
  options.png = game_.dir() / "level1.png";
  options.autoplay = true;
  options.size = 400;
  std::ostringstream out, err;
  ASSERT_EQ(map_command(options, types_, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("the autopilot's way in "), std::string::npos) << out.str();
  // The leading "in " keeps larger counts from matching: "in 10 points" does not contain "in 0
  // points".
  EXPECT_EQ(out.str().find("the autopilot's way in 0 points"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("autopilot: level1"), std::string::npos) << out.str();

  // Without the drive the same map has no pixel of the trail's colour.
  auto trail_pixels = [](const MapImage& img) {
    size_t n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const Rgba p = img.pixel(x, y);
        // The condition is a bool, so it adds 1 for a pixel low in red and high in green and blue,
        // and 0 otherwise.
        n += p.r < 0.3f && p.g > 0.8f && p.b > 0.8f;
      }
    return n;
  };
  HeadlessSetup setup;
  setup.seed = 1;
  const GameData data = GameData::load(ZD_GAME_DIR);
  Engine engine(types_, data, headless_parts(setup));
  ASSERT_FALSE(engine.load_scene_now("level1"));
  engine.run_frame();
  MapOptions plain = options;
  plain.autoplay = false;
  const SceneMap without = render_scene_map(engine, plain);
  EXPECT_EQ(trail_pixels(*without.image), 0u);
  // A hand-made trail of two legs, about 40 and 45 units long. Engine and scene are those that
  // just gave a count of 0, so whatever is counted now comes from the trail.
  plain.trail = {{0, 0, 0}, {0, 0, 40}, {20, 0, 80}};
  const SceneMap with = render_scene_map(engine, plain);
  EXPECT_GT(trail_pixels(*with.image), 20u);
}

TEST_F(SceneMapTest, AutoplayRefusesASceneThatIsNoDrivingLevel) {
  MapOptions options;
  options.game = ZD_GAME_DIR;
  options.png = game_.dir() / "map.png";
  options.autoplay = true;
  for (const char* scene : {"garage", "park-levels"}) {
    options.scene = scene;
    std::ostringstream out, err;
    EXPECT_EQ(map_command(options, types_, out, err), 2) << scene;
    EXPECT_NE(err.str().find("--autoplay drives a driving level"), std::string::npos) << scene << ": " << err.str();
    // Both scenes share one output path, so a picture left by the first refusal would fail the
    // second pass too.
    EXPECT_FALSE(std::filesystem::exists(options.png)) << scene;
  }
}

}  // namespace
}  // namespace zd
