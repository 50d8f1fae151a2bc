#pragma once
// Mixes the game's sound: the music track, click and crash effects, and the
// car's engine and tyres, at the master volume. `mix` runs on the audio
// device's thread; every other call on the main thread; a mutex keeps them
// apart for the few microseconds each holds it.
#include <array>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "player/audio_synth.hpp"

namespace zd::audio {

class Mixer {
 public:
  static constexpr size_t kHistory = 8192;

  explicit Mixer(int rate = kRate) : rate_(rate) {}

  // Starts `piece` at `seconds` into it; nullptr stops the music.
  void play_music(std::shared_ptr<const Piece> piece, double seconds = 0);
  std::shared_ptr<const Piece> music() const;
  double music_position() const;  // seconds
  bool music_ended() const;

  void play_click();
  void play_crash(float strength);  // 0 to 1
  // The car's sound: none while `present` is false. Speed in metres per
  // second; slip from 0 (rolling) to 1 (sliding).
  void set_car(bool present, float speed, float slip);

  void set_volume(float v);  // 0 to 1
  float volume() const;
  void set_muted(bool m);
  bool muted() const;

  // Fills `frames` stereo frames, interleaved.
  void mix(float* out, int frames);
  // The newest music samples of one channel (0 left, 1 right) as they were
  // handed to the device, before the master volume; false when no music
  // has played yet.
  bool newest_music(int channel, std::span<float> out) const;

 private:
  struct Effect {
    enum Kind { Click, Crash } kind;
    int64_t at = 0;
    float strength = 1;
  };
  float effect_sample(Effect& e);
  float car_sample();

  int rate_;
  mutable std::mutex mutex_;
  std::shared_ptr<const Piece> piece_;
  int64_t music_frame_ = 0;
  bool music_played_ = false;
  std::vector<Effect> effects_;
  bool car_ = false;
  float speed_ = 0, slip_ = 0;
  float car_level_ = 0, tyre_level_ = 0, engine_hz_ = 40;
  double engine_phase_ = 0, wobble_phase_ = 0;
  float tyre_lp_ = 0, tyre_hp_ = 0, crash_lp_ = 0;
  uint64_t noise_index_ = 0;
  float volume_ = 0.8f;
  bool muted_ = false;
  std::array<std::array<float, kHistory>, 2> history_{};
  size_t history_at_ = 0;
  std::vector<float> scratch_;
};

}  // namespace zd::audio
