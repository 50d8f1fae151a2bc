/*
 * Turns PCM samples into magnitude bins. analyze clears the bins, lets prepare match the FFT plan,
 * buffers and window weights to the request, lays the weighted samples into the input buffer,
 * transforms them and scales the result. Plan, weights and gain stay in the object, so calls that
 * repeat size and window rebuild nothing.
 */
#include "engine/fft_spectrum.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace zd {

std::vector<float> fft_window(FftWindow window, size_t size) {
  std::vector<float> w(size, 1.0f);
  // Size 1 would divide by zero below, and size 0 would wrap size - 1 around.
  if (size < 2) return w;
  const double last = static_cast<double>(size - 1);
  const double tau = 2 * std::numbers::pi;
  for (size_t n = 0; n < size; ++n) {
    const double x = static_cast<double>(n) / last;  // 0 to 1 across the window
    double v = 1;
    switch (window) {
      case FftWindow::Rectangular: v = 1; break;
      // Zero just outside the window, so both ends keep a little weight.
      case FftWindow::Triangle: v = 1 - std::fabs((static_cast<double>(n) - last / 2) / ((last + 2) / 2)); break;
      case FftWindow::Hamming: v = 0.54 - 0.46 * std::cos(tau * x); break;
      case FftWindow::Hanning: v = 0.5 - 0.5 * std::cos(tau * x); break;
      case FftWindow::Blackman: v = 0.42 - 0.5 * std::cos(tau * x) + 0.08 * std::cos(2 * tau * x); break;
      case FftWindow::BlackmanHarris:
        v = 0.35875 - 0.48829 * std::cos(tau * x) + 0.14128 * std::cos(2 * tau * x) - 0.01168 * std::cos(3 * tau * x);
        break;
    }
    w[n] = static_cast<float>(v);
  }
  return w;
}

void FftSpectrum::prepare(size_t nfft, FftWindow window) {
  if (nfft != nfft_) {
    cfg_.reset(kiss_fftr_alloc(static_cast<int>(nfft), 0, nullptr, nullptr));
    input_.assign(nfft, 0);
    output_.assign(nfft / 2 + 1, kiss_fft_cpx{0, 0});
  }
  if (nfft != nfft_ || window != window_kind_) {
    window_ = fft_window(window, nfft);
    gain_ = std::accumulate(window_.begin(), window_.end(), 0.0f);
  }
  // Updated only now, because both checks above compare against the previous size.
  nfft_ = nfft;
  window_kind_ = window;
}

void FftSpectrum::analyze(std::span<const float> pcm, FftWindow window, std::span<float> bins) {
  std::fill(bins.begin(), bins.end(), 0.0f);
  if (bins.empty()) return;
  // Twice the bin count is even, as kiss_fftr requires.
  const size_t nfft = 2 * bins.size();
  prepare(nfft, window);
  if (!cfg_) return;

  // The newest samples go to the end; missing older ones are silence.
  const size_t have = std::min(pcm.size(), nfft);
  // With 3 bins and 4 samples, nfft is 6 and pad is 2: two zeros, then the samples at 2 to 5.
  const size_t pad = nfft - have;
  std::fill(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(pad), 0.0f);
  const auto newest = pcm.subspan(pcm.size() - have);
  for (size_t i = 0; i < have; ++i) input_[pad + i] = newest[i] * window_[pad + i];

  kiss_fftr(cfg_.get(), input_.data(), output_.data());
  // A two-sample Hanning window weighs 0 at both ends, so the gain can be 0.
  const float scale = gain_ > 0 ? 2.0f / gain_ : 0.0f;
  // The transform yields one value more than there are bins; the last, at half the sample rate, is
  // left out.
  for (size_t k = 0; k < bins.size(); ++k) bins[k] = std::hypot(output_[k].r, output_[k].i) * scale;
}

}  // namespace zd
