#pragma once
// Plays streamed videos one after another without end: a random address,
// never the one just played, prepared and then played; on an error the next
// choice follows one second of game time later.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class URLVideoPlayer : public Component {
 public:
  PartRef<VideoPart> videoPlayer;
  std::vector<std::string> videoURLs;
  bool playOnStart = true;
  bool randomize = true;  // configured, but the choice is always random

  static void describe(TypeBuilder<URLVideoPlayer>& t);

  void on_start() override;
  void on_destroy() override;

  void PlayRandomVideo();

 private:
  void OnVideoPrepared(VideoPart& player);
  void OnVideoFinished(VideoPart& player);
  void OnVideoError(VideoPart& player, const std::string& message);
  int32_t choose_index();

  int32_t currentVideoIndex = -1;
  // The player the handlers went to, so they come off the same one even if
  // `videoPlayer` is pointed elsewhere later.
  PartRef<VideoPart> attached_;
};

}  // namespace zd
