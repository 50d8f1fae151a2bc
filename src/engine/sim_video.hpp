#pragma once
// The scripted side of the platform's video players: what a player reports
// reaches its handlers at the next frame, on the main thread.
#include <functional>
#include <string>

#include "platform/object.hpp"

namespace zd {

enum class VideoReport { Prepared, Finished, Error };

class SimVideo {
 public:
  using Post = std::function<void(std::function<void()>)>;
  // `post` queues an event for the next frame.
  explicit SimVideo(Post post) : post_(std::move(post)) {}

  // A player that is gone by then reports nothing.
  void report(SceneObject player, VideoReport what, std::string message = {});

 private:
  Post post_;
};

}  // namespace zd
