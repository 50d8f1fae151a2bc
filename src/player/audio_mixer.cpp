/*
 * Produces the output one block at a time: music is rendered into a scratch buffer, copied to a
 * history ring, then summed with the car and the effects, scaled and clipped. The setters only
 * store targets or queue effects, and `mix` picks them up in its next block. Public methods take
 * `mutex_` themselves, while `effect_sample` and `car_sample` rely on `mix` holding it. The mutex
 * is not recursive, so those two must not call a public method that locks.
 */
#include "player/audio_mixer.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zd::audio {

// A negative start becomes 0. A start past the end is accepted and counts as ended at once.
void Mixer::play_music(std::shared_ptr<const Piece> piece, double seconds) {
  std::lock_guard lock(mutex_);
  piece_ = std::move(piece);
  music_frame_ = static_cast<int64_t>(std::max(0.0, seconds) * rate_);
}

// Returns shared ownership, so the caller can go on using the piece after another one replaces it.
std::shared_ptr<const Piece> Mixer::music() const {
  std::lock_guard lock(mutex_);
  return piece_;
}

double Mixer::music_position() const {
  std::lock_guard lock(mutex_);
  if (!piece_) return 0;
  return static_cast<double>(std::min(music_frame_, piece_->frames())) / rate_;
}

// With no piece this is false, so stopped music is not taken for a finished track.
bool Mixer::music_ended() const {
  std::lock_guard lock(mutex_);
  return piece_ && music_frame_ >= piece_->frames();
}

void Mixer::play_click() {
  std::lock_guard lock(mutex_);
  effects_.push_back({Effect::Click, 0, 1});
}

void Mixer::play_crash(float strength) {
  std::lock_guard lock(mutex_);
  effects_.push_back({Effect::Crash, 0, std::clamp(strength, 0.05f, 1.0f)});
}

void Mixer::set_car(bool present, float speed, float slip) {
  std::lock_guard lock(mutex_);
  car_ = present;
  // Non-finite values become 0 here because the pitch and level filters feed on their own last
  // value and would never recover from a NaN. Taking the absolute value makes reversing sound like
  // driving forward.
  speed_ = std::isfinite(speed) ? std::abs(speed) : 0;
  slip_ = std::isfinite(slip) ? std::clamp(slip, 0.0f, 1.0f) : 0;
}

void Mixer::set_volume(float v) {
  std::lock_guard lock(mutex_);
  volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : volume_;
}
float Mixer::volume() const {
  std::lock_guard lock(mutex_);
  return volume_;
}
void Mixer::set_muted(bool m) {
  std::lock_guard lock(mutex_);
  muted_ = m;
}
bool Mixer::muted() const {
  std::lock_guard lock(mutex_);
  return muted_;
}

float Mixer::effect_sample(Effect& e) {
  // Each call moves the effect on by one sample, so it must be called exactly once per output
  // frame.
  const double t = static_cast<double>(e.at++) / rate_;
  if (e.kind == Effect::Click) {
    if (t > 0.06) return 0;
    return static_cast<float>(0.35 * std::sin(2 * std::numbers::pi * 1400 * t) * std::exp(-70 * t));
  }
  if (t > 0.9) return 0;
  // A thud under a burst of darkened noise.
  const float n = noise(noise_index_++, 99);
  // A one-pole low-pass: the state moves a quarter of the way to each new noise value, which dulls
  // the hiss.
  crash_lp_ += 0.25f * (n - crash_lp_);
  const double thud = std::sin(2 * std::numbers::pi * (45 + 60 * std::exp(-20 * t)) * t) * std::exp(-9 * t);
  return static_cast<float>(e.strength * (0.6 * crash_lp_ * std::exp(-5 * t) + 0.5 * thud));
}

float Mixer::car_sample() {
  // Levels and pitch glide toward their targets, so changes never click.
  const float target = car_ ? 0.16f + 0.1f * std::min(speed_ / 30.0f, 1.0f) : 0.0f;
  car_level_ += (target - car_level_) * 0.0005f;
  tyre_level_ += ((car_ ? slip_ * std::min(speed_ / 6.0f, 1.0f) * 0.25f : 0.0f) - tyre_level_) * 0.001f;
  // Pitch rises with speed through four "gears".
  const float gear_span = 9.0f;
  // The pitch climbs within a gear and falls back at a change: just under 9 it is near 78 Hz, at 9
  // it is 38 + 12 = 50 Hz. Gears stop at 3, and above 36 the excess speed is added directly, so 40
  // gives 38 + 17.8 + 36 + 4, about 96 Hz.
  const float in_gear = std::fmod(speed_, gear_span) / gear_span;
  const float gear = std::min(std::floor(speed_ / gear_span), 3.0f);
  const float hz = 38 + 40 * in_gear + 12 * gear + (speed_ > 4 * gear_span ? speed_ - 4 * gear_span : 0);
  engine_hz_ += (hz - engine_hz_) * 0.001f;
  engine_phase_ += engine_hz_ / rate_;
  engine_phase_ -= std::floor(engine_phase_);
  wobble_phase_ += 7.0 / rate_;
  const double p = engine_phase_;
  const double saw = 2 * p - 1;
  const double body = 0.55 * saw + 0.35 * std::sin(2 * std::numbers::pi * 2 * p) + 0.2 * std::sin(2 * std::numbers::pi * 0.5 * p);
  const double rumble = 1 + 0.15 * std::sin(2 * std::numbers::pi * wobble_phase_);
  // Tyre squeal: noise through a band around a few kilohertz.
  const float n = noise(noise_index_++, 5);
  tyre_lp_ += 0.35f * (n - tyre_lp_);
  // A second, slower filter follows the first; subtracting it below removes the low end and leaves
  // a band.
  tyre_hp_ += 0.05f * (tyre_lp_ - tyre_hp_);
  return static_cast<float>(car_level_ * body * rumble + tyre_level_ * (tyre_lp_ - tyre_hp_) * 2.5f);
}

void Mixer::mix(float* out, int frames) {
  std::lock_guard lock(mutex_);
  if (frames <= 0) return;
  scratch_.assign(static_cast<size_t>(frames) * 2, 0.0f);
  if (piece_) {
    piece_->render(music_frame_, scratch_.data(), frames);
    // The position stops at the piece's end, where `music_ended` turns true; until a new piece
    // starts, further blocks render silence.
    music_frame_ = std::min(music_frame_ + frames, piece_->frames());
    music_played_ = true;
    for (int i = 0; i < frames; ++i) {
      // The ring takes the samples before gain, so muting does not flatten the spectrum.
      // Afterwards `history_at_` points at the oldest sample, the next to be overwritten.
      history_[0][history_at_] = scratch_[2 * i];
      history_[1][history_at_] = scratch_[2 * i + 1];
      history_at_ = (history_at_ + 1) % kHistory;
    }
  }
  const float gain = muted_ ? 0.0f : volume_;
  for (int i = 0; i < frames; ++i) {
    float fx = car_sample();
    for (Effect& e : effects_) fx += effect_sample(e);
    for (int c = 0; c < 2; ++c) {
      const float v = (scratch_[2 * i + c] * 0.6f + fx) * gain;
      out[2 * i + c] = std::clamp(v, -1.0f, 1.0f);
    }
  }
  // Finished effects leave only after the block. These lengths must match the cut-offs in
  // `effect_sample`, or sounds would be cut short or linger as silence.
  std::erase_if(effects_, [this](const Effect& e) {
    return static_cast<double>(e.at) / rate_ > (e.kind == Effect::Click ? 0.06 : 0.9);
  });
}

bool Mixer::newest_music(int channel, std::span<float> out) const {
  std::lock_guard lock(mutex_);
  if (!music_played_ || channel < 0 || channel > 1) return false;
  const size_t n = std::min(out.size(), kHistory);
  // Copies oldest to newest. With 1024 samples wanted and `history_at_` at 100, reading starts at
  // index 7268 and wraps round to end at 99. Adding `kHistory` first keeps the unsigned index from
  // going below zero.
  for (size_t i = 0; i < n; ++i) out[i] = history_[static_cast<size_t>(channel)][(history_at_ + kHistory - n + i) % kHistory];
  std::fill(out.begin() + static_cast<long>(n), out.end(), 0.0f);
  return true;
}

}  // namespace zd::audio
