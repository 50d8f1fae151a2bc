/*
 * Answers a spectrum request from the values set for the source, else from the feed through the
 * FFT, else with zeros.
 */
#include "engine/sim_spectrum.hpp"

#include <algorithm>
#include <bit>

namespace zd {

void SimSpectrum::set_samples(SceneObject source, const Samples& samples) { scripted_[key_of(source)] = samples; }

bool SimSpectrum::get_spectrum_data(SceneObject source, std::span<float> samples, int channel,
                                    FftWindow window) {
  std::fill(samples.begin(), samples.end(), 0.0f);
  const size_t n = samples.size();
  if (n < 64 || n > 8192 || !std::has_single_bit(n)) {
    if (!std::exchange(warned_count_, true))
      log_.error("GetSpectrumData: the number of samples must be a power of two from 64 to 8192, not " +
                 std::to_string(n));
    return false;
  }
  if (!source.part<AudioSource>()) return false;

  if (const auto it = scripted_.find(key_of(source)); it != scripted_.end()) {
    // A source has 64 set values, so a request for 256 gets them in its first 64 places and zeros
    // after.
    std::copy_n(it->second.begin(), std::min(n, it->second.size()), samples.begin());
    return true;
  }
  if (feed_) {
    // The FFT takes two PCM samples per value returned: 128 for the smallest request of 64.
    pcm_.assign(2 * n, 0.0f);
    if (feed_(source, channel, pcm_)) fft_.analyze(pcm_, window, samples);
  }
  return true;
}

}  // namespace zd
