#pragma once
// Sound made by the program: a short procedural piece of music for every
// clip (the same clip always sounds the same), rendered at any position
// without state so playback can start or jump anywhere.
#include <cstdint>
#include <string>
#include <string_view>

namespace zd::audio {

inline constexpr int kRate = 48000;

class Piece {
 public:
  Piece(std::string_view clip, double seconds, int rate = kRate);
  const std::string& clip() const { return clip_; }
  double seconds() const { return seconds_; }
  int64_t frames() const { return frames_; }
  // Stereo frames from `first` on, interleaved left/right; silence past the end.
  void render(int64_t first, float* out, int count) const;

 private:
  float sample(int64_t frame, int channel) const;
  std::string clip_;
  double seconds_;
  int rate_;
  int64_t frames_;
  double beat_;       // seconds per beat
  double root_;       // Hz of the key's root
  int chords_[4];     // scale degrees of the progression
  int lead_[8];       // arpeggio steps within a bar
  bool drums_;
};

// A stable 64-bit hash of a name, for seeding what is generated from it.
uint64_t name_hash(std::string_view s);
// Deterministic white noise in [-1, 1] for a sample index and a seed.
float noise(uint64_t index, uint64_t seed);

}  // namespace zd::audio
