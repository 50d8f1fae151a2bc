// The player's window under a script: facts about the pixels it shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "app/components.hpp"
#include "app/play_command.hpp"
#include "player/png_writer.hpp"
#include "player/scene_view.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  float r, g, b;
};
Rgb rgb(const Picture& p, int x, int y) {
  const auto px = p.at(x, y);
  return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f};
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    register_all_components(types_);
    shots_ = fs::temp_directory_path() /
             ("zd-shots-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
              std::to_string(::getpid()));
    fs::remove_all(shots_);
  }
  void TearDown() override { fs::remove_all(shots_); }

  // Plays a script of the scripts folder in the window; answers the exit code.
  int play(const std::string& script) {
    PlayOptions o;
    o.game = ZD_GAME_DIR;
    o.script = fs::path(ZD_WINDOW_SCRIPTS) / (script + ".json");
    o.shots = shots_;
    std::ostringstream out, err;
    const int code = play_command(o, types_, out, err);
    report_ = out.str() + err.str();
    return code;
  }
  Picture shot(const std::string& name) { return read_png(shots_ / (name + ".png")); }

  // The same scene run headless for the same frames, to find where things are.
  std::unique_ptr<Engine> replay(const std::string& scene, int frames, const Json& store = Json::object()) {
    testing::MemoryStore* memory = nullptr;
    auto engine = std::make_unique<Engine>(types_, GameData::load(ZD_GAME_DIR), testing::test_parts(&memory));
    for (const auto& [k, v] : store.items()) memory->set_int(k, v.get<int>());
    EXPECT_FALSE(engine->load_scene_now(scene));
    for (int i = 0; i < frames; ++i) engine->run_frame();
    return engine;
  }

  TypeRegistry types_;
  fs::path shots_;
  std::string report_;
};

// Where a world point lands in a 1280x720 picture; false when behind the camera.
bool to_pixel(Engine& engine, Vec3 world, int& x, int& y) {
  const CameraView cam = camera_view(engine);
  float w = 0;
  const Vec3 ndc = (cam.projection(1280.0f / 720.0f) * cam.view()).project(world, &w);
  if (w <= 0) return false;
  x = static_cast<int>((ndc.x * 0.5f + 0.5f) * 1280);
  y = static_cast<int>((0.5f - ndc.y * 0.5f) * 720);
  return x >= 0 && x < 1280 && y >= 0 && y < 720;
}

TEST_F(Window, MainMenuPlayButtonShowsItsColourAtItsRectangle) {
  ASSERT_EQ(play("menu"), 0) << report_;
  const Picture p = shot("menu");
  ASSERT_EQ(p.width, 1280);
  ASSERT_EQ(p.height, 720);
  // The play button: 240x64 design pixels, 60 above the centre; white.
  int white = 0, total = 0;
  for (int y = 300 - 28; y < 300 + 28; ++y)
    for (int x = 640 - 115; x < 640 + 115; ++x, ++total) {
      const Rgb c = rgb(p, x, y);
      white += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
    }
  EXPECT_GT(white, total / 2) << "the play button's colour covers too little of its rectangle";
  // Just outside it the menu's sky shows, not the button.
  const Rgb outside = rgb(p, 640, 300 - 40 - 6);
  EXPECT_LT(outside.r, 0.8f);
}

TEST_F(Window, GaragePaintFollowsSetColor) {
  ASSERT_EQ(play("garage-paint"), 0) << report_;
  auto engine = replay("garage", 5, {{"PanelShown", 1}});
  SceneObject body;
  engine->world().for_each_object([&](SceneObject o) {
    if (!body && o.active_in_hierarchy() && o.name().ends_with("-body") && o.part<Renderer>()) body = o;
  });
  ASSERT_TRUE(body) << "no car body in the garage";
  // The middle of the body's projected box.
  int x0 = 1280, y0 = 720, x1 = 0, y1 = 0;
  const Vec3 s = engine->world().world_scale(body.index());
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner{(i & 1 ? 0.5f : -0.5f) * s.x, (i & 2 ? 0.5f : -0.5f) * s.y, (i & 4 ? 0.5f : -0.5f) * s.z};
    int x = 0, y = 0;
    ASSERT_TRUE(to_pixel(*engine, body.position() + body.rotation() * corner, x, y));
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  const int w = x1 - x0, h = y1 - y0;
  ASSERT_GT(w, 40);
  auto share = [&](const Picture& p, auto is_colour) {
    int hits = 0, total = 0;
    for (int y = y0 + h / 3; y < y1 - h / 3; ++y)
      for (int x = x0 + w / 4; x < x1 - w / 4; ++x, ++total) hits += is_colour(rgb(p, x, y));
    return static_cast<double>(hits) / std::max(total, 1);
  };
  auto red = [](Rgb c) { return c.r > c.g + 0.25f && c.r > c.b + 0.25f; };
  auto blue = [](Rgb c) { return c.b > c.r + 0.2f && c.b > c.g + 0.12f; };
  const Picture before = shot("garage-red"), after = shot("garage-blue");
  EXPECT_GT(share(before, red), 0.3);
  EXPECT_LT(share(before, blue), 0.05);
  EXPECT_GT(share(after, blue), 0.3);
  EXPECT_LT(share(after, red), 0.05);
}

TEST_F(Window, LevelOneSkyAboveAndRoadBelow) {
  ASSERT_EQ(play("level1"), 0) << report_;
  const Picture p = shot("level1");
  // The top edge is the scene's sky colour (0.5, 0.72, 1).
  for (int x : {10, 400, 900, 1270}) {
    const Rgb c = rgb(p, x, 3);
    EXPECT_NEAR(c.r, 0.5f, 0.02f) << x;
    EXPECT_NEAR(c.g, 0.72f, 0.02f) << x;
    EXPECT_NEAR(c.b, 1.0f, 0.02f) << x;
  }
  auto engine = replay("level1", 10);
  // Points on the asphalt beside the centre line, ahead of the start.
  int seen = 0, road = 0;
  for (float z = 10; z <= 60; z += 5) {
    int x = 0, y = 0;
    if (!to_pixel(*engine, {-2.5f, 0.05f, z}, x, y)) continue;
    ++seen;
    EXPECT_GT(y, 100) << "the road should be below the horizon";
    const Rgb c = rgb(p, x, y);
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    // Asphalt: dark and grey, unlike grass or sky.
    road += hi < 0.5f && hi - lo < 0.1f;
  }
  ASSERT_GE(seen, 5);
  EXPECT_GE(road, seen * 3 / 4);
}

TEST_F(Window, LuckyWheelSegmentsTurnWithTheWheel) {
  ASSERT_EQ(play("wheel-spin"), 0) << report_;
  const Picture still = shot("wheel-still"), stopped = shot("wheel-stopped");
  // The wheel: a red 460 square centred at window (390, 380); its segments
  // 165 from the centre, one every 45 degrees clockwise from the top. The
  // spin stops at 135 degrees counter-clockwise, so blue segment 1 moves
  // from upper right to the left, where yellow segment 6 stood.
  auto yellow = [](Rgb c) { return c.r > 0.85f && c.g > 0.65f && c.g < 0.85f && c.b < 0.25f; };
  auto blue = [](Rgb c) { return c.b > 0.85f && c.r < 0.45f && c.g > 0.65f; };
  auto red = [](Rgb c) { return c.r > 0.75f && c.g < 0.3f && c.b < 0.35f; };
  auto backdrop = [](Rgb c) { return c.r < 0.15f && c.g < 0.15f && c.b < 0.25f; };
  auto not_blue = [](Rgb c) { return c.b < c.r + 0.2f; };
  struct Case {
    const char* what;
    int x, y;
    bool (*before)(Rgb);
    bool (*after)(Rgb);
  } cases[] = {
      // Points 50 along a segment from its centre, clear of its label; a
      // segment is 130 long across its spoke and 44 wide.
      {"upper right segment", 542, 298, blue, not_blue},  // after, under the prize panel's shade
      {"left segment, above its label", 225, 330, yellow, blue},
      {"left segment, below its label", 225, 430, yellow, blue},
      {"beside the left segment", 260, 380, red, red},
      {"the wheel's top-left corner", 172, 162, red, backdrop},
      {"below the wheel's bottom edge", 390, 640, backdrop, red},  // the turned square's corner
  };
  for (const Case& c : cases) {
    const Rgb b = rgb(still, c.x, c.y), a = rgb(stopped, c.x, c.y);
    EXPECT_TRUE(c.before(b)) << c.what << " before: " << b.r << " " << b.g << " " << b.b;
    EXPECT_TRUE(c.after(a)) << c.what << " after: " << a.r << " " << a.g << " " << a.b;
  }
}

TEST_F(Window, ScreenshotNamesStayInTheShotsFolder) {
  EXPECT_EQ(play("bad-name"), 2) << report_;
  EXPECT_NE(report_.find("plain file name"), std::string::npos) << report_;
  EXPECT_FALSE(fs::exists(shots_.parent_path() / "escaped.png"));
}

}  // namespace
}  // namespace zd
