#pragma once
// The music playlist package: the game's one background-music player. The
// game only reads what it plays; playlist, playback and fading are its own.
#include <cstdint>
#include <string>

namespace zd {

struct AudioClip {
  std::string name;
  float length = 0;  // seconds
};

class MusicPlaylist {
 public:
  virtual ~MusicPlaylist() = default;
  // Index of the current track in the playlist, from 0; negative when no
  // track is selected.
  virtual int32_t current_track() const = 0;
  // The clip at the current track index; nullptr when there is none.
  virtual const AudioClip* current_clip() const = 0;
  // Playback position of the package's audio source within its clip, seconds.
  virtual float position() const = 0;

  float current_clip_length() const {
    const AudioClip* c = current_clip();
    return c ? c->length : 0;
  }
};

}  // namespace zd
