#pragma once
// The game's sound for a person: an SDL audio device fed by the mixer, the
// music playlist played from generated pieces (one per music clip, with the
// clip's length) whose state the game reads, the visualizer's spectrum taken
// from the samples actually played, the game's short clips as clicks, and
// the car's engine, tyres and crashes from its speed. Without an audio
// device it runs silent with one warning and keeps the music's clock going.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "player/audio_mixer.hpp"

namespace zd::audio {

struct AudioOptions {
  // Under a script the music state is the script's to set, and the
  // player's own settings are neither read nor written.
  bool scripted = false;
  bool open_device = true;
};

// Clips at least this long are music; shorter ones are interface sounds.
inline constexpr float kMusicSeconds = 2.0f;

class GameAudio {
 public:
  GameAudio(Engine& engine, AudioOptions options = {});
  // Never touches the engine, which may be gone already.
  ~GameAudio();
  GameAudio(const GameAudio&) = delete;
  GameAudio& operator=(const GameAudio&) = delete;

  // Once per frame with its unscaled length.
  void frame(double seconds);
  // Volume and mute keys (M, minus, plus); answers what to tell the person.
  std::optional<std::string> handle_event(const SDL_Event& event);

  bool device_open() const { return device_ != 0; }
  Mixer& mixer() { return mixer_; }
  int track() const { return track_; }
  const SceneObject& music_source() const { return source_; }

 private:
  struct Track {
    std::string clip;
    float length = 0;
  };
  void scan_scene();
  void start_track(int index);
  void car_sounds(double seconds);
  void save_settings();

  Engine& engine_;
  AudioOptions options_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  Mixer mixer_;
  SDL_AudioDeviceID device_ = 0;
  bool sdl_audio_ = false;
  const SceneContext* scene_ = nullptr;
  std::vector<Track> playlist_;
  int track_ = -1;
  SceneObject source_;
  std::vector<float> idle_;
  float last_speed_ = 0;
  bool had_car_ = false;
};

}  // namespace zd::audio
