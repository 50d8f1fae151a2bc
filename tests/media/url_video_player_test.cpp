// The video playlist's hold on its player: handlers come off when the
// component goes, and a scene without any player is reported, not a crash.
#include <gtest/gtest.h>

#include "engine/devices.hpp"
#include "engine/engine.hpp"
#include "media/URLVideoPlayer.hpp"
#include "media/register.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

Json object(const std::string& id, Json extra = Json::object()) {
  // Keys in extra win over the defaults, since update replaces members that already exist.
  Json o = {{"id", id}, {"name", id}};
  o.update(extra);
  return o;
}

Json player_component(Json fields) { return {{"type", "URLVideoPlayer"}, {"fields", std::move(fields)}}; }

// Matches a whole line, level prefix included; part of a message is not enough.
bool has_line(Engine& e, const std::string& line) {
  const auto& lines = e.log().lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(URLVideoPlayer, TakesItsHandlersOffThePlayerWhenDestroyed) {
  TypeRegistry types;
  register_media(types);
  testing::TestGame game;
  game.add_scene("shop", {{"objects",
                           {object("screen", {{"video", Json::object()}}),
                            object("host", {{"components",
                                             {player_component({{"videoPlayer", {{"ref", "screen"}}},
                                                                {"videoURLs", {"https://a.example/1.mp4"}}})}}})}}});
  Engine engine(types, game.data(), testing::test_parts());
  ASSERT_FALSE(engine.load_scene_now("shop"));
  engine.run_frame();
  const auto& ids = engine.scene_context()->ids;
  VideoPart* screen = ids.at("screen").part<VideoPart>();
  ASSERT_NE(screen, nullptr);
  // One handler on each event shows that the component did attach. Without these checks the empty
  // lists after the removal would prove nothing.
  EXPECT_EQ(screen->prepared.size(), 1u);
  EXPECT_EQ(screen->error.size(), 1u);
  EXPECT_EQ(screen->end_reached.size(), 1u);
  // The scene declares the video part with no settings, so none of these three values comes from
  // scene data.
  EXPECT_EQ(screen->source, VideoSource::Url);
  EXPECT_FALSE(screen->play_on_awake);
  EXPECT_TRUE(screen->wait_for_first_frame);

  // Only the host goes. The screen object stays, which keeps the pointer to its video part usable
  // below. A frame runs before the result of the removal is checked.
  ids.at("host").remove();
  engine.run_frame();
  ASSERT_FALSE(ids.at("host").valid());
  EXPECT_TRUE(screen->prepared.empty());
  EXPECT_TRUE(screen->error.empty());
  EXPECT_TRUE(screen->end_reached.empty());

  // The player lives on; what it reports now reaches nobody.
  engine.devices().video.report(ids.at("screen"), VideoReport::Error, "gone");
  // Two frames pass before the log is read, so that a report delivered late would show up too.
  engine.run_frame();
  engine.run_frame();
  EXPECT_FALSE(has_line(engine, "error: VIDEO ERROR: gone"));
}

// The fields name no videoPlayer and the host carries no video part of its own, so the component
// finds nothing to drive. It logs an error at start and selects no video.
TEST(URLVideoPlayer, WithoutAnyPlayerSaysSoAndPlaysNothing) {
  TypeRegistry types;
  register_media(types);
  testing::TestGame game;
  game.add_scene("shop", {{"objects",
                           {object("host", {{"components",
                                             {player_component({{"videoURLs", {"https://a.example/1.mp4"}}})}}})}}});
  Engine engine(types, game.data(), testing::test_parts());
  ASSERT_FALSE(engine.load_scene_now("shop"));
  engine.run_frame();
  EXPECT_TRUE(has_line(engine, "error: URLVideoPlayer: no video player on host"));
  EXPECT_FALSE(has_line(engine, "info: Selected Video: https://a.example/1.mp4"));

  // Asked directly it still chooses and logs, but has nothing to drive.
  auto* c = engine.scene_context()->ids.at("host").get_component<URLVideoPlayer>();
  ASSERT_NE(c, nullptr);
  // The list holds a single address, so the random choice is certain. The line was absent a moment
  // ago, so it must come from this call.
  c->PlayRandomVideo();
  EXPECT_TRUE(has_line(engine, "info: Selected Video: https://a.example/1.mp4"));
}

}  // namespace
}  // namespace zd
