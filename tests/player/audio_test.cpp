// Generated music, the mixer, and the game's sound as the player plays it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/devices.hpp"
#include "engine/engine.hpp"
#include "player/audio_game.hpp"
#include "support/test_engine.hpp"

namespace zd::audio {
namespace {

// Root mean square over both channels together. An empty buffer gives 0 instead of a division by
// zero.
float rms(const std::vector<float>& v) {
  double s = 0;
  for (float x : v) s += double(x) * x;
  return v.empty() ? 0 : static_cast<float>(std::sqrt(s / v.size()));
}

// Samples are interleaved left and right, so the buffer holds two floats a frame; first counts
// frames, not samples.
std::vector<float> render(const Piece& p, int64_t first, int frames) {
  std::vector<float> v(static_cast<size_t>(frames) * 2);
  p.render(first, v.data(), frames);
  return v;
}

// Each call moves the mixer on by that many frames, so tests also call it and drop the result just
// to let time pass.
std::vector<float> mix(Mixer& m, int frames) {
  std::vector<float> v(static_cast<size_t>(frames) * 2);
  m.mix(v.data(), frames);
  return v;
}

// Compares neighbouring samples of the left channel only. Zero counts as positive, so silence
// gives 0; left samples 0.1, -0.2, 0.3 give 2. A higher pitch gives more crossings over the same
// length.
int zero_crossings(const std::vector<float>& stereo) {
  int n = 0;
  for (size_t i = 2; i < stereo.size(); i += 2) n += (stereo[i - 2] < 0) != (stereo[i] < 0);
  return n;
}

TEST(PieceTest, EachClipHasItsOwnPieceOfItsLength) {
  const Piece a("Intro", 3.0), again("Intro", 3.0), b("Night", 3.0);
  EXPECT_EQ(a.frames(), 3 * kRate);
  // Equal names must give identical samples, not merely similar ones, even from separate objects
  // and from a start in the middle.
  EXPECT_EQ(render(a, 24000, 4800), render(again, 24000, 4800));
  EXPECT_NE(render(a, 24000, 4800), render(b, 24000, 4800));
  const auto middle = render(a, kRate, kRate);
  EXPECT_GT(rms(middle), 0.02f);
  for (float x : middle) ASSERT_LE(std::abs(x), 1.0f);
  EXPECT_EQ(rms(render(a, a.frames(), 1000)), 0.0f) << "silence after the end";
  EXPECT_LT(std::abs(render(a, 0, 1)[0]), 1e-3f) << "it fades in";
}

TEST(MixerTest, VolumeAndMuteScaleWhatIsPlayed) {
  auto piece = std::make_shared<Piece>("Intro", 5.0);
  struct Case {
    float volume;
    bool muted;
  } cases[] = {{1, false}, {0.5f, false}, {1, true}};
  std::vector<float> levels;
  // A fresh mixer for each case plays the same stretch of the piece, so the levels differ only by
  // volume and mute.
  for (const Case& c : cases) {
    Mixer m;
    m.set_volume(c.volume);
    m.set_muted(c.muted);
    m.play_music(piece, 1.0);
    levels.push_back(rms(mix(m, 4800)));
  }
  EXPECT_GT(levels[0], 0.01f);
  EXPECT_NEAR(levels[1], levels[0] * 0.5f, levels[0] * 0.02f);
  EXPECT_EQ(levels[2], 0.0f);
}

TEST(MixerTest, TheSpectrumSeesTheSamplesActuallyPlayed) {
  auto piece = std::make_shared<Piece>("Intro", 5.0);
  Mixer m;
  std::vector<float> out(1024);
  EXPECT_FALSE(m.newest_music(0, out)) << "nothing played yet";
  m.play_music(piece, 2.0);
  m.set_muted(true);  // what is analysed does not depend on the volume
  mix(m, 3000);
  ASSERT_TRUE(m.newest_music(1, out));
  // Music started at second 2 and 3000 frames were mixed, so the newest 1024 begin 1976 frames
  // after that second. Channel 1 is the right one, hence the odd indices below.
  const auto expected = render(*piece, 2 * kRate + 3000 - 1024, 1024);
  for (size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], expected[2 * i + 1]) << i;
  EXPECT_NEAR(m.music_position(), 2.0 + 3000.0 / kRate, 1e-6);
  // Channels are numbered 0 and 1, so 2 is refused.
  EXPECT_FALSE(m.newest_music(2, out));
}

TEST(MixerTest, MusicEndsAtItsLength) {
  Mixer m;
  // Starting at 0.4 of 0.5 seconds leaves 0.1 to play. The mix below asks for 0.2, and the
  // position must stop at 0.5 instead of reaching 0.6.
  m.play_music(std::make_shared<Piece>("short", 0.5), 0.4);
  EXPECT_FALSE(m.music_ended());
  mix(m, kRate / 5);
  EXPECT_TRUE(m.music_ended());
  EXPECT_NEAR(m.music_position(), 0.5, 1e-6);
}

// No music or car is set, so all sound comes from the effects. The final level must be exactly
// zero: an effect has to end, not just become very quiet.
TEST(MixerTest, ClicksAndCrashesSoundAndDieAway) {
  Mixer m;
  m.play_click();
  EXPECT_GT(rms(mix(m, 480)), 0.01f);
  mix(m, kRate / 10);
  EXPECT_EQ(rms(mix(m, 480)), 0.0f);
  m.play_crash(1);
  EXPECT_GT(rms(mix(m, 4800)), 0.02f);
  mix(m, kRate);
  EXPECT_EQ(rms(mix(m, 480)), 0.0f);
}

TEST(MixerTest, TheEngineRisesInPitchWithSpeed) {
  const auto crossings = [](float speed) {
    Mixer m;
    m.set_car(true, speed, 0);
    mix(m, kRate * 2);  // let pitch and level settle
    return zero_crossings(mix(m, kRate / 2));
  };
  const int slow = crossings(2), fast = crossings(25);
  // Guards the ratio below, which a silent slow engine with 0 crossings would pass too easily.
  EXPECT_GT(slow, 10);
  EXPECT_GT(fast, slow * 1.3);
  Mixer none;
  none.set_car(false, 20, 0);
  EXPECT_EQ(rms(mix(none, 4800)), 0.0f);
}

class GameAudioTest : public ::testing::Test {
 protected:
  Engine& start(Json objects) {
    game.add_scene("main", {{"objects", std::move(objects)}});
    engine = std::make_unique<Engine>(types, game.data(), testing::test_parts(&store));
    // An ASSERT cannot be used here because it returns without a value, and this function returns
    // a reference.
    EXPECT_FALSE(engine->load_scene_now("main"));
    return *engine;
  }
  // Two sources, of which the playlist takes only the music; the click is there as a source that
  // must not be mistaken for a track.
  static Json music(float length = 30) {
    return Json::array({{{"name", "music"}, {"audio", {{"clip", "Intro"}, {"length", length}}}},
                        {{"name", "click"}, {"audio", {{"clip", "click"}, {"length", 0.15}}}}});
  }
  TypeRegistry types;
  testing::TestGame game;
  testing::MemoryStore* store = nullptr;
  std::unique_ptr<Engine> engine;
};

TEST_F(GameAudioTest, ThePlaylistPlaysTheScenesMusicAndTheGameReadsIt) {
  Engine& e = start(music());
  // The first flag marks a scripted run, the second asks for a sound device. With both off the
  // music is still mixed and analysed.
  GameAudio audio(e, {false, false});
  audio.frame(0.1);
  audio.frame(0.1);
  const MusicPlaylist& m = e.devices().music;
  EXPECT_EQ(m.current_track(), 0);
  ASSERT_NE(m.current_clip(), nullptr);
  EXPECT_EQ(m.current_clip()->name, "Intro");
  EXPECT_FLOAT_EQ(m.current_clip_length(), 30);
  EXPECT_NEAR(m.position(), 0.2, 0.01);
  EXPECT_EQ(audio.music_source().name(), "music");
  std::vector<float> spectrum(256);
  EXPECT_TRUE(e.devices().spectrum.get_spectrum_data(audio.music_source(), spectrum, 0, FftWindow::Hanning));
  float total = 0;
  for (float v : spectrum) total += v;
  EXPECT_GT(total, 0) << "the visualizer sees the music";
  SceneObject click;
  e.world().for_each_object([&](const SceneObject& o) {
    if (o.name() == "click") click = o;
  });
  // The buffer still holds the music's spectrum, so zeros afterwards show that the call overwrote
  // it.
  e.devices().spectrum.get_spectrum_data(click, spectrum, 0, FftWindow::Hanning);
  for (float v : spectrum) ASSERT_EQ(v, 0) << "a source that plays no music is silent";
}

TEST_F(GameAudioTest, TheNextTrackFollowsAtTheEnd) {
  Engine& e = start(music(2.5));
  GameAudio audio(e, {false, false});
  // Twelve steps of 0.25 make 3 seconds against a 2.5 second track, so a restart leaves the
  // position near 0.5. A track stuck at its end would stand at 2.5 and fail.
  for (int i = 0; i < 12; ++i) audio.frame(0.25);
  EXPECT_EQ(audio.track(), 0);
  EXPECT_LT(e.devices().music.position(), 1.0f) << "the one-track playlist started again";
}

TEST_F(GameAudioTest, VolumeAndMuteAreKeptInTheStore) {
  Engine& e = start(music());
  {
    // The block destroys this instance before the next is built on the same engine, so volume and
    // mute can only carry over through the store.
    GameAudio audio(e, {false, false});
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_MINUS;
    // A handled key returns the message to show; a key that is not the audio's returns no value.
    EXPECT_EQ(audio.handle_event(key), std::optional<std::string>("Volume 70%"));
    key.key.keysym.sym = SDLK_m;
    EXPECT_EQ(audio.handle_event(key), std::optional<std::string>("Sound off (M)"));
    key.key.keysym.sym = SDLK_w;
    EXPECT_FALSE(audio.handle_event(key)) << "driving keys are not the audio's";
  }
  GameAudio again(e, {false, false});
  EXPECT_NEAR(again.mixer().volume(), 0.7f, 1e-4);
  EXPECT_TRUE(again.mixer().muted());
  // The stored mute is still on at this point, so a scripted run must be ignoring it.
  GameAudio scripted(e, {true, false});
  EXPECT_FALSE(scripted.mixer().muted()) << "a script runs with the defaults";
}

TEST_F(GameAudioTest, WithoutADeviceItWarnsOnceAndRunsSilent) {
  Engine& e = start(music());
  // The driver has to be chosen before the constructor below, which is where the device is opened.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    GameAudio audio(e, {false, true});
    EXPECT_FALSE(audio.device_open());
    audio.frame(0.1);
    EXPECT_NEAR(e.devices().music.position(), 0.1, 0.01) << "the music's clock runs on";
  }
  unsetenv("SDL_AUDIODRIVER");
  int warnings = 0;
  // Each line that contains the text adds 1, so a warning repeated by a later frame would be
  // counted.
  for (const std::string& l : e.log().lines()) warnings += l.find("no audio device") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(GameAudioTest, TheDummyDeviceOpens) {
  Engine& e = start(music());
  // SDL's dummy driver accepts sound without playing it, so the test needs no sound hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    GameAudio audio(e, {false, true});
    // On failure the last log line is shown as the likely reason; the check for an empty log keeps
    // back() from being called on nothing.
    EXPECT_TRUE(audio.device_open()) << (e.log().lines().empty() ? "" : e.log().lines().back());
  }
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace zd::audio
