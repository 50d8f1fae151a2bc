#pragma once
// The simulated music playlist package: its state is whatever was last set
// (the position does not run on by itself). Before anything is set no track
// is selected.
#include <optional>
#include <string>

#include "platform/music.hpp"

namespace zd {

class SimMusic final : public MusicPlaylist {
 public:
  // A negative track selects none, and then there is no current clip.
  void set_state(int32_t track, std::string clip, float position, float length) {
    track_ = track;
    position_ = position;
    clip_.reset();
    if (track >= 0) clip_ = AudioClip{std::move(clip), length};
  }

  int32_t current_track() const override { return track_; }
  const AudioClip* current_clip() const override { return clip_ ? &*clip_ : nullptr; }
  float position() const override { return position_; }

 private:
  int32_t track_ = -1;
  std::optional<AudioClip> clip_;
  float position_ = 0;
};

}  // namespace zd
