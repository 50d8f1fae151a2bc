#pragma once
// Magnitude spectra of PCM samples, by a real FFT (kissfft).
#include <kiss_fftr.h>

#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "platform/spectrum.hpp"

namespace zd {

// The window's weights for `size` samples.
std::vector<float> fft_window(FftWindow window, size_t size);

// Turns the newest 2N samples of `pcm` into N magnitude bins: bin k holds
// frequency k x rate / 2N. Magnitudes are scaled by the window's gain, so a
// sine of amplitude A centred on a bin reads A there. Fewer than 2N samples
// count as silence before the first one.
class FftSpectrum {
 public:
  void analyze(std::span<const float> pcm, FftWindow window, std::span<float> bins);

 private:
  struct FreeCfg {
    void operator()(kiss_fftr_state* p) const { kiss_fftr_free(p); }
  };
  void prepare(size_t nfft, FftWindow window);

  size_t nfft_ = 0;
  FftWindow window_kind_ = FftWindow::Rectangular;
  std::unique_ptr<kiss_fftr_state, FreeCfg> cfg_;
  std::vector<float> window_;
  float gain_ = 1;
  std::vector<float> input_;
  std::vector<kiss_fft_cpx> output_;
};

}  // namespace zd
