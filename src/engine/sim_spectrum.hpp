#pragma once
// The simulated audio spectrum. A spectrum set for an audio source is what it
// reports from then on; without one, an installed PCM feed (the desktop
// player's mixer) is analysed with a real FFT; without either, silence.
#include <array>
#include <functional>
#include <map>
#include <utility>

#include "engine/fft_spectrum.hpp"
#include "platform/services.hpp"
#include "platform/spectrum.hpp"

namespace zd {

class SimSpectrum final : public AudioSpectrum {
 public:
  static constexpr size_t kScriptedSamples = 64;
  using Samples = std::array<float, kScriptedSamples>;
  // Fills `pcm` with the newest samples of that channel of what the object's
  // audio source plays; answers false when it plays nothing.
  using PcmFeed = std::function<bool(SceneObject source, int channel, std::span<float> pcm)>;

  explicit SimSpectrum(Log& log) : log_(log) {}

  void set_samples(SceneObject source, const Samples& samples);
  void set_pcm_feed(PcmFeed feed) { feed_ = std::move(feed); }

  bool get_spectrum_data(SceneObject source, std::span<float> samples, int channel,
                         FftWindow window) override;

 private:
  using Key = std::pair<uint32_t, uint32_t>;  // object index and generation
  static Key key_of(const SceneObject& o) { return {o.index(), o.generation()}; }

  Log& log_;
  std::map<Key, Samples> scripted_;
  PcmFeed feed_;
  FftSpectrum fft_;
  std::vector<float> pcm_;
  bool warned_count_ = false;
};

}  // namespace zd
