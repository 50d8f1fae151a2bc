/*
 * Keeps a video player running through a list of web addresses by way of the player's events. A
 * pick sets the address and starts preparing; the prepared event starts playback, and the end
 * event leads to the next pick, while an error schedules one for later. The chosen index is kept
 * so that the next draw can avoid it.
 */
#include "media/URLVideoPlayer.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void URLVideoPlayer::describe(TypeBuilder<URLVideoPlayer>& t) {
  t.summary("Plays streamed videos one after another without end: a random address, never the one just played, prepared and then played; on an error the next choice follows one second of game time later.");
  t.field("videoPlayer", &URLVideoPlayer::videoPlayer).doc("the player to drive; when missing at start, the video player on the component's own object is used");
  t.field("videoURLs", &URLVideoPlayer::videoURLs).doc("the web addresses of the videos");
  t.field("playOnStart", &URLVideoPlayer::playOnStart).doc("start playing when the component starts");
  t.field("randomize", &URLVideoPlayer::randomize).doc("not read by any operation: the choice is always random");
  t.field("currentVideoIndex", &URLVideoPlayer::currentVideoIndex).doc("index of the address chosen last; −1 = none yet");
  t.op("PlayRandomVideo", &URLVideoPlayer::PlayRandomVideo);
}

void URLVideoPlayer::on_start() {
  if (!videoPlayer) videoPlayer = PartRef<VideoPart>(object());
  VideoPart* player = videoPlayer.get();
  if (!player) {
    services().log().error("URLVideoPlayer: no video player on " + object().name());
    return;
  }
  player->source = VideoSource::Url;
  player->play_on_awake = false;
  player->wait_for_first_frame = true;

  player->prepared.add(handler("OnVideoPrepared"), [this](VideoPart& p) { OnVideoPrepared(p); }, alive());
  player->error.add(handler("OnVideoError"),
                    [this](VideoPart& p, const std::string& message) { OnVideoError(p, message); }, alive());
  player->end_reached.add(handler("OnVideoFinished"), [this](VideoPart& p) { OnVideoFinished(p); }, alive());
  // Set only once the handlers are on, so after the early return above on_destroy finds nothing to
  // undo.
  attached_ = videoPlayer;

  if (playOnStart) PlayRandomVideo();
}

void URLVideoPlayer::on_destroy() {
  VideoPart* player = attached_.get();
  if (!player) return;
  // Removal goes by handler name, so these names must match those given in on_start.
  player->prepared.remove(handler("OnVideoPrepared"));
  player->error.remove(handler("OnVideoError"));
  player->end_reached.remove(handler("OnVideoFinished"));
}

void URLVideoPlayer::PlayRandomVideo() {
  if (videoURLs.empty()) {
    services().log().error("No video URLs assigned!");
    return;
  }
  currentVideoIndex = choose_index();
  const std::string& url = videoURLs[static_cast<size_t>(currentVideoIndex)];
  services().log().info("Selected Video: " + url);

  VideoPart* player = videoPlayer.get();
  if (!player) return;
  player->stop();
  player->set_url(url);
  player->prepare();
}

// Needs a non-empty list, which PlayRandomVideo checks first. With three addresses and last index
// 1, a draw of 1 is repeated and 0 or 2 is taken. The initial -1 equals no valid index, so the
// first draw is accepted.
int32_t URLVideoPlayer::choose_index() {
  const auto count = static_cast<int32_t>(videoURLs.size());
  // With one address every draw after the first pick would equal the last index, and the loop
  // would never end.
  if (count == 1) return 0;
  int32_t index = 0;
  do {
    index = services().random().uniform(0, count - 1);
  } while (index == currentVideoIndex);
  return index;
}

void URLVideoPlayer::OnVideoPrepared(VideoPart& player) {
  services().log().info("Video Ready");
  player.play();
}

void URLVideoPlayer::OnVideoFinished(VideoPart&) {
  services().log().info("Video Finished");
  PlayRandomVideo();
}

void URLVideoPlayer::OnVideoError(VideoPart&, const std::string& message) {
  services().log().error("VIDEO ERROR: " + message);
  // The pause keeps a list of failing addresses from being retried without a break.
  invoke("PlayRandomVideo", 1);
}

}  // namespace zd
