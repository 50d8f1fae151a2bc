/*
 * Turns a clip's name into music by arithmetic alone. The name's hash seeds a small generator that
 * fixes tempo, key, chords, arpeggio and drums in the constructor, and `sample` then computes a
 * frame from these and its time. Nothing changes after construction, so frames can be computed in
 * any order with the same result.
 */
#include "player/audio_synth.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zd::audio {

uint64_t name_hash(std::string_view s) {
  uint64_t h = 1469598103934665603ull;
  // Bytes are taken as unsigned, so names beyond ASCII hash alike whether or not plain `char` is
  // signed.
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

float noise(uint64_t i, uint64_t seed) {
  uint64_t x = i * 0x9E3779B97F4A7C15ull + seed;
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  // The top 24 bits fit a float exactly. Dividing by 2^23 gives 0 up to just under 2, and the
  // shift by one makes that -1 up to just under 1.
  return static_cast<float>(x >> 40) / static_cast<float>(1ull << 23) - 1.0f;
}

namespace {
constexpr double kTau = 2 * std::numbers::pi;
// Semitones of the major scale's degrees.
constexpr int kScale[7] = {0, 2, 4, 5, 7, 9, 11};
// Degrees outside 0 to 6 move into neighbouring octaves: 7 is the root an octave up, and -1
// becomes degree 6 an octave down, one semitone below the root.
double note(double root, int degree, int octave = 0) {
  const int d = ((degree % 7) + 7) % 7;
  const int o = octave + (degree - d) / 7;
  return root * std::pow(2.0, (kScale[d] + 12 * o) / 12.0);
}
// A triangle wave of period 1: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
double tri(double phase) { return 1 - 4 * std::abs(phase - std::floor(phase + 0.5)); }
}  // namespace

// A negative length becomes 0 and yields no frames. `frames_` is computed from `seconds_`, so that
// member must stay declared before it.
Piece::Piece(std::string_view clip, double seconds, int rate)
    : clip_(clip), seconds_(std::max(0.0, seconds)), rate_(rate),
      frames_(static_cast<int64_t>(std::llround(seconds_ * rate))) {
  uint64_t h = name_hash(clip);
  const auto pick = [&](int n) {
    // Each pick advances the generator and uses its high bits, as the low bits of such a generator
    // repeat quickly. The order of the picks is part of the result: one added in between changes
    // the music of existing clips.
    h = h * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((h >> 33) % static_cast<uint64_t>(n));
  };
  // Tempo runs from 84 to 131 beats per minute.
  beat_ = 60.0 / (84 + pick(48));
  root_ = 110.0 * std::pow(2.0, pick(7) / 12.0);
  static constexpr int kProgressions[4][4] = {{0, 4, 5, 3}, {0, 5, 3, 4}, {5, 3, 0, 4}, {0, 3, 4, 3}};
  const int p = pick(4);
  for (int i = 0; i < 4; ++i) chords_[i] = kProgressions[p][i];
  for (int& s : lead_) s = pick(5);
  drums_ = pick(4) != 0;
}

float Piece::sample(int64_t frame, int channel) const {
  const double t = static_cast<double>(frame) / rate_;
  const double beat = t / beat_;
  // Four beats make a bar and each bar takes the next of the four chords. The frame must not be
  // negative, or the index would be too; `render` sees to that.
  const int bar = static_cast<int>(beat / 4);
  const int chord = chords_[bar % 4];
  const double in_beat = beat - std::floor(beat);
  double v = 0;
  // Bass on the chord's root, plucked every beat.
  const double bass = note(root_ / 2, chord);
  v += 0.22 * std::sin(kTau * bass * t) * std::exp(-3.0 * in_beat);
  // A soft pad of the chord's three tones.
  for (int k = 0; k < 3; ++k) v += 0.05 * std::sin(kTau * note(root_, chord + 2 * k) * t + k);
  // An arpeggio on eighth notes, panned a little to the right.
  const double eighth = beat * 2;
  const int step = lead_[static_cast<int>(eighth) % 8];
  const double lead = note(root_ * 2, chord + step);
  const double env = std::exp(-5.0 * (eighth - std::floor(eighth)));
  v += (channel == 1 ? 0.12 : 0.08) * tri(lead * t) * env;
  if (drums_) {
    // Kick on the first and third beat, hat on the off-beats.
    const int b = static_cast<int>(beat) % 4;
    if (b == 0 || b == 2) {
      // Time since the beat in seconds rather than beats, so the kick sounds the same at every
      // tempo.
      const double kt = in_beat * beat_;
      v += 0.3 * std::sin(kTau * (50 + 90 * std::exp(-30 * kt)) * kt) * std::exp(-8 * kt);
    }
    if (in_beat >= 0.5) v += 0.04 * noise(static_cast<uint64_t>(frame), 7) * std::exp(-40.0 * (in_beat - 0.5) * beat_);
  }
  // Fade in and out so the piece never starts or ends with a click.
  const double fade = std::min({1.0, t / 0.5, (seconds_ - t) / 1.5});
  // The fade in lasts 0.5 seconds and the fade out 1.5, so a 10 second piece is at half level at
  // 0.25 and at 9.25 seconds.
  return static_cast<float>(v * std::max(0.0, fade));
}

void Piece::render(int64_t first, float* out, int count) const {
  for (int i = 0; i < count; ++i) {
    const int64_t f = first + i;
    // Frames outside the piece are written as silence, so a block that crosses the end is still
    // filled completely.
    const bool inside = f >= 0 && f < frames_;
    out[2 * i] = inside ? sample(f, 0) : 0.0f;
    out[2 * i + 1] = inside ? sample(f, 1) : 0.0f;
  }
}

}  // namespace zd::audio
