// The simulated music playlist: no track until told, then exactly the state
// given, with no clip while no track is selected.
#include <gtest/gtest.h>

#include "engine/devices.hpp"
#include "engine/engine.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

TEST(MusicTest, StateIsWhatWasLastSetAndNoTrackMeansNoClip) {
  TypeRegistry types;
  testing::TestGame game;
  game.add_scene("main", {{"objects", Json::array()}});
  Engine engine(types, game.data(), testing::test_parts());
  const MusicPlaylist& music = engine.services().music();
  EXPECT_EQ(music.current_track(), -1);
  EXPECT_EQ(music.current_clip(), nullptr);
  EXPECT_EQ(music.current_clip_length(), 0);

  engine.devices().music.set_state(0, "Intro", 75.9f, 3725);
  ASSERT_NE(music.current_clip(), nullptr);
  EXPECT_EQ(music.current_track(), 0);
  EXPECT_EQ(music.current_clip()->name, "Intro");
  EXPECT_EQ(music.current_clip_length(), 3725);
  EXPECT_EQ(music.position(), 75.9f);
  engine.run_frame();
  EXPECT_EQ(music.position(), 75.9f) << "the position does not run on";

  engine.devices().music.set_state(-1, "Ghost", 3, 4);
  EXPECT_EQ(music.current_track(), -1);
  EXPECT_EQ(music.current_clip(), nullptr);
  EXPECT_EQ(music.current_clip_length(), 0);
}

}  // namespace
}  // namespace zd
