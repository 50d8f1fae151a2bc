// The audio spectrum: the FFT analysis of PCM samples, and the simulated
// device that reports scripted spectra, analyses a PCM feed, or reports
// silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/devices.hpp"
#include "engine/engine.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// `count` samples of a sine that makes `cycles` whole or half periods in a
// window of `window` samples, ending with the newest sample.
std::vector<float> sine(double cycles, size_t window, float amplitude, size_t count) {
  // Sample i has the phase 2 pi * cycles * i / window. With 5 cycles and a window of 128 a period
  // is 25.6 samples long, whatever `count` is.
  std::vector<float> s(count);
  for (size_t i = 0; i < count; ++i)
    s[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * cycles * static_cast<double>(i) /
                                                   static_cast<double>(window)));
  return s;
}

// The first of several equal maxima wins, so an all-zero spectrum gives 0.
size_t peak(const std::vector<float>& bins) {
  return static_cast<size_t>(std::max_element(bins.begin(), bins.end()) - bins.begin());
}

const FftWindow kWindows[] = {FftWindow::Rectangular, FftWindow::Triangle, FftWindow::Hamming,
                              FftWindow::Hanning,     FftWindow::Blackman, FftWindow::BlackmanHarris};

TEST(FftSpectrumTest, ASinePeaksInItsBinWithItsAmplitudeUnderEveryWindow) {
  FftSpectrum fft;
  for (const FftWindow w : kWindows)
    // Away from 0 Hz, where the wider windows blend a sine with its mirror image.
    for (const size_t bin : {5u, 10u, 31u, 62u}) {
      // 64 bins are computed from 128 samples, and bin k stands for k periods in those 128
      // samples.
      std::vector<float> bins(64);
      fft.analyze(sine(static_cast<double>(bin), 128, 0.5f, 128), w, bins);
      EXPECT_EQ(peak(bins), bin) << "window " << static_cast<int>(w);
      // The sine's own amplitude is expected under every window, so the analysis has to make up
      // for what a window takes away.
      EXPECT_NEAR(bins[bin], 0.5f, 0.03f) << "window " << static_cast<int>(w) << " bin " << bin;
    }
}

TEST(FftSpectrumTest, TheTriangleWindowKeepsAnOffBinSineFromLeakingFar) {
  FftSpectrum fft;
  std::vector<float> rect(64), tri(64);
  // 10.5 periods fall halfway between bins 10 and 11, so either may be the peak and the rest
  // spreads over the other bins.
  const auto s = sine(10.5, 128, 1.0f, 128);
  fft.analyze(s, FftWindow::Rectangular, rect);
  fft.analyze(s, FftWindow::Triangle, tri);
  EXPECT_TRUE(peak(tri) == 10 || peak(tri) == 11) << peak(tri);
  EXPECT_LT(tri[40], rect[40] / 4) << "far from the sine the window must suppress leakage";
}

TEST(FftSpectrumTest, SilenceIsZeroAndMissingOlderSamplesCountAsSilence) {
  FftSpectrum fft;
  // Filled with 7 so that the zeros must have been written by the analysis.
  std::vector<float> bins(64, 7.0f);
  fft.analyze(std::vector<float>(128, 0.0f), FftWindow::Triangle, bins);
  EXPECT_TRUE(std::all_of(bins.begin(), bins.end(), [](float b) { return b == 0; }));

  fft.analyze({}, FftWindow::Triangle, bins);
  EXPECT_TRUE(std::all_of(bins.begin(), bins.end(), [](float b) { return b == 0; }));

  // 96 samples of a bin-20 sine, then 1000 where only the newest 128 count.
  fft.analyze(sine(20, 128, 1.0f, 96), FftWindow::Hanning, bins);
  // 96 samples hold 15 periods, and the 32 missing older ones count as silence, which widens the
  // peak but does not move it.
  EXPECT_EQ(peak(bins), 20u);
  fft.analyze(sine(5, 128, 1.0f, 1000), FftWindow::Hanning, bins);
  EXPECT_EQ(peak(bins), 5u);
}

class SimSpectrumTest : public ::testing::Test {
 protected:
  // One object with a clip, one with audio but no clip, and one without audio.
  SimSpectrumTest() {
    game.add_scene("main", {{"objects",
                             {{{"name", "music"}, {"audio", {{"clip", "song"}}}},
                              {{"name", "other"}, {"audio", Json::object()}},
                              {{"name", "mute"}}}}});
    engine = std::make_unique<Engine>(types, game.data(), testing::test_parts());
    EXPECT_FALSE(engine->load_scene_now("main"));
  }
  // Looked up anew at each call, so after a scene load it gives the object of the new scene.
  SceneObject obj(const std::string& id) { return engine->scene_context()->ids.at(id); }
  std::vector<float> read(const std::string& id, size_t n = 64, bool* ok = nullptr) {
    // Starts at -1, so that an untouched buffer cannot pass for silence.
    std::vector<float> out(n, -1.0f);
    const bool r = engine->services().spectrum().get_spectrum_data(obj(id), out, 0, FftWindow::Triangle);
    if (ok) *ok = r;
    return out;
  }
  // True for an empty vector too, which the read of 0 samples relies on.
  static bool zeros(const std::vector<float>& v) {
    return std::all_of(v.begin(), v.end(), [](float x) { return x == 0; });
  }

  TypeRegistry types;
  testing::TestGame game;
  // Declared last and so destroyed first, before the registry and the game data it was made from.
  std::unique_ptr<Engine> engine;
};

TEST_F(SimSpectrumTest, ScriptedSamplesAreWhatThatSourceReportsFromThenOn) {
  bool ok = false;
  EXPECT_TRUE(zeros(read("music", 64, &ok)));
  EXPECT_TRUE(ok);

  SimSpectrum::Samples s{};
  s[62] = 0.25f;
  engine->devices().spectrum.set_samples(obj("music"), s);
  const auto got = read("music");
  // Vectors compare by length as well, so a scripted spectrum holds exactly 64 values.
  EXPECT_EQ(std::vector<float>(s.begin(), s.end()), got);
  EXPECT_TRUE(zeros(read("other")));

  // A longer read does not stretch the script: the value set at index 62 stays at 62.
  const auto more = read("music", 128);
  EXPECT_EQ(more[62], 0.25f);
  EXPECT_EQ(more[100], 0) << "bins beyond the scripted ones are silent";

  ASSERT_FALSE(engine->load_scene_now("main"));
  EXPECT_TRUE(zeros(read("music"))) << "a new scene's source has its own spectrum";
}

TEST_F(SimSpectrumTest, ABadCountOrAnObjectWithoutAudioGivesZerosAndFalse) {
  bool ok = true;
  EXPECT_TRUE(zeros(read("mute", 64, &ok)));
  EXPECT_FALSE(ok);
  // 0 and 32 are below the range, 100 lies inside it but is no power of two, and 16384 is above
  // it.
  for (const size_t n : {0u, 32u, 100u, 16384u}) {
    ok = true;
    EXPECT_TRUE(zeros(read("music", n, &ok))) << n;
    EXPECT_FALSE(ok) << n;
  }
  // Four bad counts leave one line, which names the first of them, and the object without audio
  // adds none.
  EXPECT_EQ(engine->log().lines(),
            (std::vector<std::string>{
                "error: GetSpectrumData: the number of samples must be a power of two from 64 to 8192, not 0"}))
      << "reported once, not at every frame";
}

TEST_F(SimSpectrumTest, APcmFeedIsAnalysedUnlessASpectrumWasScripted) {
  std::vector<int> channels;
  engine->devices().spectrum.set_pcm_feed([&](SceneObject o, int channel, std::span<float> pcm) {
    channels.push_back(channel);
    // Returning false tells the device that this object plays nothing.
    if (o != obj("music")) return false;
    // Spreads 12 periods over whatever length is asked for, which puts the peak in bin 12 when
    // that length is the whole window.
    const auto s = sine(12, pcm.size(), 0.8f, pcm.size());
    std::copy(s.begin(), s.end(), pcm.begin());
    return true;
  });
  const auto bins = read("music");
  EXPECT_EQ(peak(bins), 12u);
  EXPECT_NEAR(bins[12], 0.8f, 0.03f);
  EXPECT_TRUE(zeros(read("other"))) << "a source that plays nothing is silent";
  // Two reads, and each asked the feed once, for channel 0.
  EXPECT_EQ(channels, (std::vector<int>{0, 0}));

  // An all-zero script still counts as a script and wins over the feed.
  SimSpectrum::Samples s{};
  engine->devices().spectrum.set_samples(obj("music"), s);
  EXPECT_TRUE(zeros(read("music")));
}

}  // namespace
}  // namespace zd
