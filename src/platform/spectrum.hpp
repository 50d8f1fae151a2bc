#pragma once
// Spectrum analysis of what an audio source plays.
#include <span>

#include "platform/object.hpp"

namespace zd {

// The window applied to the samples before the transform.
enum class FftWindow { Rectangular, Triangle, Hamming, Hanning, Blackman, BlackmanHarris };

class AudioSpectrum {
 public:
  virtual ~AudioSpectrum() = default;
  // Fills `samples` with the magnitude spectrum of one channel of what the
  // audio source on `source` plays now, from 0 Hz up to half the sample
  // rate. The count must be a power of two from 64 to 8192. Answers false,
  // with every sample 0, when the count is not allowed or the object has no
  // audio source; silence gives zeros too.
  virtual bool get_spectrum_data(SceneObject source, std::span<float> samples, int channel,
                                 FftWindow window) = 0;
};

}  // namespace zd
