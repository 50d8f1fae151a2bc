// The simulated video player: reports reach the handlers at the next frame,
// in order, with the player and the message; detached handlers and removed
// players hear nothing.
#include <gtest/gtest.h>

#include "engine/devices.hpp"
#include "engine/engine.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// Drives a player as a playlist component would: handlers attached at start,
// detached when destroyed; plays what was prepared.
class Watcher : public Component {
 public:
  PartRef<VideoPart> player;
  static void describe(TypeBuilder<Watcher>& t) { t.field("player", &Watcher::player); }

  void on_start() override {
    // There is no null check here, so the scene must point the player field at an object with a
    // video part.
    VideoPart* v = player.get();
    // The names passed to handler are the keys on_destroy uses to detach, so the two places must
    // agree. The callback plays the part it is given, which lets a test see that the reporting
    // player was passed.
    v->prepared.add(handler("prepared"), [this](VideoPart& p) { note("prepared", p); p.play(); }, alive());
    v->end_reached.add(handler("end"), [this](VideoPart& p) { note("end", p); }, alive());
    v->error.add(handler("error"), [this](VideoPart& p, const std::string& m) { note("error " + m, p); }, alive());
  }
  void on_destroy() override {
    // The player may be gone before the watcher, in which case there is nothing to detach from.
    if (VideoPart* v = player.get()) {
      v->prepared.remove(handler("prepared"));
      v->end_reached.remove(handler("end"));
      v->error.remove(handler("error"));
    }
  }

 private:
  // Writes what happened, the address and the frame number, as in "end u @3", so one log line
  // shows the order, the player and the frame of delivery.
  void note(const std::string& what, VideoPart& p) {
    services().log().info(what + " " + p.url() + " @" + std::to_string(services().time().frame_count()));
  }
};

class VideoTest : public ::testing::Test {
 protected:
  VideoTest() {
    types.add<Watcher>("Watcher");
    // The empty video entry gives the screen a player with no source or address; tests fill those
    // in themselves.
    game.add_scene("main", {{"objects",
                             {{{"name", "screen"}, {"video", Json::object()}},
                              {{"name", "watcher"},
                               {"components", {{{"type", "Watcher"}, {"fields", {{"player", {{"ref", "screen"}}}}}}}}}}}});
    engine = std::make_unique<Engine>(types, game.data(), testing::test_parts());
    EXPECT_FALSE(engine->load_scene_now("main"));
    // This is frame 1, so a report delivered by a test's first own frame is logged with @2.
    engine->run_frame();  // the watcher starts
  }
  // The scene gives its objects names but no ids, and they are looked up here by name.
  SceneObject obj(const std::string& id) { return engine->scene_context()->ids.at(id); }
  SimVideo& video() { return engine->devices().video; }
  const std::vector<std::string>& lines() { return engine->log().lines(); }

  TypeRegistry types;
  testing::TestGame game;
  std::unique_ptr<Engine> engine;
};

TEST_F(VideoTest, ReportsReachTheHandlersAtTheNextFrameInOrder) {
  VideoPart& player = *obj("screen").part<VideoPart>();
  player.source = VideoSource::Url;
  player.set_url("https://example.com/a.mp4");
  player.prepare();
  EXPECT_TRUE(player.is_preparing());

  // Reporting only queues: the log and the player's state stay as they were until run_frame.
  video().report(obj("screen"), VideoReport::Prepared);
  EXPECT_TRUE(lines().empty()) << "a report waits for the next frame";
  EXPECT_FALSE(player.is_prepared());
  engine->run_frame();
  EXPECT_EQ(lines(), (std::vector<std::string>{"info: prepared https://example.com/a.mp4 @2"}));
  EXPECT_TRUE(player.is_prepared());
  EXPECT_TRUE(player.is_playing()) << "the handler played the reporting player";

  // Both reports wait for the same frame, so the two lines carry @3 and only their order tells
  // which was handled first.
  video().report(obj("screen"), VideoReport::Finished);
  video().report(obj("screen"), VideoReport::Error, "404 not found");
  engine->run_frame();
  EXPECT_EQ(lines(), (std::vector<std::string>{"info: prepared https://example.com/a.mp4 @2",
                                               "info: end https://example.com/a.mp4 @3",
                                               "info: error 404 not found https://example.com/a.mp4 @3"}));
  // After the end and the error the player is neither playing nor prepared, although the handler
  // had started it a frame earlier.
  EXPECT_FALSE(player.is_playing());
  EXPECT_FALSE(player.is_prepared());
}

TEST_F(VideoTest, DetachedHandlersAndRemovedPlayersHearNothing) {
  VideoPart& player = *obj("screen").part<VideoPart>();
  obj("watcher").remove();
  // The removal takes effect here, running on_destroy, which detaches all three handlers while the
  // screen lives on.
  engine->end_step();
  EXPECT_TRUE(player.prepared.empty() && player.end_reached.empty() && player.error.empty());
  video().report(obj("screen"), VideoReport::Prepared);
  engine->run_frame();
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(player.is_prepared()) << "the player itself still took the report";

  // The handle is taken while the screen exists. The report is queued before the removal, so the
  // player vanishes between the report and the frame that would deliver it.
  const SceneObject screen = obj("screen");
  video().report(screen, VideoReport::Error, "late");
  screen.remove();
  engine->end_step();
  engine->run_frame();  // the report finds no player and is dropped
  EXPECT_TRUE(lines().empty());
}

TEST_F(VideoTest, APlayerNobodySetUpHasNoAddressAndDoesNotPlay) {
  const VideoPart& player = *obj("screen").part<VideoPart>();
  EXPECT_EQ(player.url(), "");
  EXPECT_FALSE(player.is_playing());
  EXPECT_FALSE(player.is_prepared());
}

// Uses a bare part with no engine or scene, so no report arrives and only the part's own calls
// change its state.
TEST(VideoPartTest, StopDropsWhatWasPreparedAndPlaying) {
  VideoPart p;
  p.set_url("u");
  p.prepare();
  p.play();
  p.stop();
  EXPECT_FALSE(p.is_playing());
  EXPECT_FALSE(p.is_prepared());
  // Since no Prepared report ever came, stop must also cancel a preparation still under way.
  EXPECT_FALSE(p.is_preparing());
  EXPECT_EQ(p.url(), "u") << "stopping keeps the address";
}

}  // namespace
}  // namespace zd
