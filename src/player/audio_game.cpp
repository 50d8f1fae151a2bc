/*
 * Connects the engine to the mixer in both directions. Play requests from the scene arrive through
 * a hook and become either a playlist track or a click, and each frame pushes the car's motion in
 * and the music's state out. A track runs from `playlist_` through `start_track` into the mixer as
 * a generated piece, while `track_` and `source_` say which entry plays and which scene object
 * stands for it. With a device open, SDL's thread pulls samples; without one, `frame` pulls and
 * discards them.
 */
#include "player/audio_game.hpp"

#include <algorithm>
#include <cmath>

#include "engine/devices.hpp"

namespace zd::audio {
namespace {

// SDL counts bytes while the mixer counts stereo frames of two floats, 8 bytes each, so a buffer
// of 8192 bytes asks for 1024 frames.
void feed_device(void* mixer, Uint8* stream, int bytes) {
  static_cast<Mixer*>(mixer)->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

const Component* find_car(Engine& e) {
  for (const Component* c : e.world().live_components())
    if (c->type().name == "CarDrive" && c->object().active_in_hierarchy()) return c;
  return nullptr;
}

// Empty when the field is absent, has no getter or holds something other than a number;
// `car_sounds` then takes 0.
std::optional<float> number_field(const Component& c, std::string_view name) {
  const FieldInfo* f = c.type().field(name);
  if (!f || !f->get) return std::nullopt;
  NoReferences none;
  const Json j = f->get(c, none);
  if (!j.is_number()) return std::nullopt;
  return j.get<float>();
}

}  // namespace

GameAudio::GameAudio(Engine& engine, AudioOptions options) : engine_(engine), options_(options) {
  // The stored volume is a whole number from 0 to 100, clamped before the division so that a stray
  // value stays within the mixer's range.
  if (!options_.scripted) {
    mixer_.set_volume(static_cast<float>(std::clamp(engine_.store().get_int("PlayerVolume", 80), 0, 100)) / 100);
    mixer_.set_muted(engine_.store().get_int("PlayerMute", 0) != 0);
  }
  if (options_.open_device) {
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
    } else {
      // Remembered apart from `device_`, because the subsystem must be shut down even when opening
      // the device fails afterwards.
      sdl_audio_ = true;
      SDL_AudioSpec want{}, have{};
      want.freq = kRate;
      want.format = AUDIO_F32SYS;
      want.channels = 2;
      want.samples = 1024;
      want.callback = feed_device;
      want.userdata = &mixer_;
      // Allowing no format changes makes SDL convert for the hardware, so the callback gets the
      // float stereo layout it casts to.
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      // A device opens paused. Once this unpauses it, `mix` runs on SDL's own thread.
      if (device_ == 0) why = SDL_GetError();
      else SDL_PauseAudioDevice(device_, 0);
    }
    if (device_ == 0) engine_.log().warning("audio: no audio device (" + why + "); the game runs silent");
  }
  // The hooks outlive this object inside the engine when the engine lives
  // longer; the token makes them inert then, so neither side needs the other
  // to go first.
  const std::weak_ptr<int> alive = alive_;
  engine_.set_audio_hook([this, alive](const SceneObject& o) {
    if (alive.expired()) return;
    const AudioSource* a = o.part<AudioSource>();
    if (!a) return;
    if (a->length >= kMusicSeconds) {
      // Asking the track that plays to play keeps it going.
      if (const auto p = mixer_.music(); p && p->clip() == a->clip && !mixer_.music_ended()) {
        source_ = o;
        return;
      }
      // A clip already listed restarts at its own index; an unknown one is appended, so in a list
      // of three it becomes track 3.
      for (size_t i = 0; i < playlist_.size(); ++i)
        if (playlist_[i].clip == a->clip) {
          source_ = o;
          start_track(static_cast<int>(i));
          return;
        }
      playlist_.push_back({a->clip, a->length});
      source_ = o;
      start_track(static_cast<int>(playlist_.size() - 1));
    } else {
      mixer_.play_click();
    }
  });
  // Only the object that stands for the current track gets samples; for another object, or before
  // music has played, the feed answers false.
  engine_.devices().spectrum.set_pcm_feed([this, alive](SceneObject src, int channel, std::span<float> pcm) {
    return !alive.expired() && src && src == source_ && mixer_.newest_music(channel, pcm);
  });
}

GameAudio::~GameAudio() {
  // Closing the device ends the callbacks, which hold a pointer to `mixer_`, so it has to happen
  // before the members are destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
  if (sdl_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// An index outside the playlist changes nothing. Otherwise `track_` and the mixer's piece change
// together, and the piece starts from its beginning.
void GameAudio::start_track(int index) {
  if (index < 0 || index >= static_cast<int>(playlist_.size())) return;
  track_ = index;
  const Track& t = playlist_[static_cast<size_t>(index)];
  mixer_.play_music(std::make_shared<Piece>(t.clip, t.length));
}

void GameAudio::scan_scene() {
  // The playlist package outlives scenes: a scene with music sources
  // replaces the playlist, one without keeps the music going.
  std::vector<Track> found;
  std::vector<SceneObject> sources;
  engine_.world().for_each_object([&](const SceneObject& o) {
    const AudioSource* a = o.part<AudioSource>();
    if (!a || a->length < kMusicSeconds) return;
    // Sources that share a clip give one track, but all of them go into `sources` as candidates
    // for `source_`.
    if (std::none_of(found.begin(), found.end(), [&](const Track& t) { return t.clip == a->clip; }))
      found.push_back({a->clip, a->length});
    sources.push_back(o);
  });
  // The old scene's object is dropped even when the music carries on, so the spectrum feed stays
  // silent until a source is chosen again.
  source_ = {};
  if (found.empty()) return;
  const auto playing = mixer_.music();
  playlist_ = std::move(found);
  int keep = -1;
  for (size_t i = 0; playing && i < playlist_.size(); ++i)
    if (playlist_[i].clip == playing->clip()) keep = static_cast<int>(i);
  // When the playing clip is also in the new list, only its index is updated and the sound runs on
  // unbroken; otherwise the first track starts.
  if (keep >= 0) track_ = keep;
  else start_track(0);
  const std::string& clip = playlist_[static_cast<size_t>(track_)].clip;
  for (const SceneObject& o : sources)
    if (o.part<AudioSource>()->clip == clip) {
      source_ = o;
      break;
    }
}

void GameAudio::frame(double seconds) {
  if (engine_.scene_context() != scene_) {
    scene_ = engine_.scene_context();
    scan_scene();
  }
  // The list wraps around: after track 2 of three comes track 0, and a single track repeats.
  if (mixer_.music_ended() && !playlist_.empty()) start_track((track_ + 1) % static_cast<int>(playlist_.size()));
  // An open device already advances the mixer, so mixing here as well would run the music too
  // fast. A frame counts for at most 0.25 seconds, or 12000 stereo frames, which bounds the work
  // after a long stall.
  if (!device_ && seconds > 0) {
    // Silent, but the music's position and its spectrum still move on.
    const int frames = static_cast<int>(std::min(seconds, 0.25) * kRate);
    idle_.resize(static_cast<size_t>(frames) * 2);
    mixer_.mix(idle_.data(), frames);
  }
  if (!options_.scripted) {
    const auto piece = mixer_.music();
    if (piece && track_ >= 0)
      engine_.devices().music.set_state(track_, piece->clip(), static_cast<float>(mixer_.music_position()),
                                        static_cast<float>(piece->seconds()));
  }
  car_sounds(seconds);
}

void GameAudio::car_sounds(double seconds) {
  const Component* car = find_car(engine_);
  if (!car) {
    mixer_.set_car(false, 0, 0);
    // Forgetting the car makes the next one start with a drop of 0, so its first speed is not
    // compared with the old car's.
    had_car_ = false;
    return;
  }
  const float speed = number_field(*car, "Speed").value_or(0);
  const float steer = std::abs(number_field(*car, "Steering").value_or(0));
  const float drop = had_car_ ? std::abs(last_speed_) - std::abs(speed) : 0;
  // Sudden loss of speed is a crash; hard braking and fast cornering squeal.
  if (seconds > 0 && seconds < 0.2 && drop > 5) mixer_.play_crash(drop / 15);
  // Slip is the larger of two measures, held to 0 to 1. Steering 35 at speed 12 gives 1 - 0.4 =
  // 0.6; losing 0.2 of speed in 0.02 seconds is a deceleration of 10, which gives (10 - 6) / 10 =
  // 0.4, so the result is 0.6.
  const float decel = seconds > 0 ? drop / static_cast<float>(seconds) : 0;
  const float corner = steer / 35 * std::abs(speed) / 12 - 0.4f;
  mixer_.set_car(true, speed, std::clamp(std::max(corner, (decel - 6) / 10), 0.0f, 1.0f));
  last_speed_ = speed;
  had_car_ = true;
}

void GameAudio::save_settings() {
  if (options_.scripted) return;
  engine_.store().set_int("PlayerVolume", static_cast<int32_t>(std::lround(mixer_.volume() * 100)));
  engine_.store().set_int("PlayerMute", mixer_.muted() ? 1 : 0);
}

std::optional<std::string> GameAudio::handle_event(const SDL_Event& e) {
  // Key repeats are ignored, so holding M does not flip the mute back and forth and one press is
  // one volume step.
  if (e.type != SDL_KEYDOWN || e.key.repeat) return std::nullopt;
  const SDL_Keycode k = e.key.keysym.sym;
  if (k == SDLK_m) {
    mixer_.set_muted(!mixer_.muted());
  } else if (k == SDLK_MINUS || k == SDLK_KP_MINUS) {
    mixer_.set_volume(mixer_.volume() - 0.1f);
    // Changing the volume also unmutes, so that the step can be heard. Reaching zero does not set
    // the mute flag.
    mixer_.set_muted(false);
  } else if (k == SDLK_EQUALS || k == SDLK_PLUS || k == SDLK_KP_PLUS) {
    mixer_.set_volume(mixer_.volume() + 0.1f);
    mixer_.set_muted(false);
  } else {
    return std::nullopt;
  }
  save_settings();
  if (mixer_.muted()) return std::string("Sound off (M)");
  return "Volume " + std::to_string(static_cast<int>(std::lround(mixer_.volume() * 100))) + "%";
}

}  // namespace zd::audio
