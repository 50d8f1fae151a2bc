#pragma once
// The simulated stream behind the game's video players, for a person: an
// address that can be opened prepares at once and plays a moving test
// picture for a while before it ends; one that cannot reports an error,
// which the screen then shows. Under a script the script reports instead.
#include <map>
#include <string>
#include <utility>

#include "engine/engine.hpp"

namespace zd::ui {

class VideoStreams {
 public:
  static constexpr double kClipSeconds = 12;

  struct State {
    bool playing = false;
    double phase = 0;   // seconds played, drives the picture
    std::string error;  // the last error reported by this driver
  };

  // One frame: answers players that are preparing and ends finished clips.
  void advance(Engine& engine, double seconds);
  State state(const SceneObject& o) const;

 private:
  using Key = std::pair<uint32_t, uint32_t>;
  struct Stream {
    bool answered = false;
    double played = 0;
    std::string error;
  };
  std::map<Key, Stream> streams_;
};

}  // namespace zd::ui
