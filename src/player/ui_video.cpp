/*
 * Plays the part of a video decoder by timing alone. Each frame advance visits the world's video
 * parts, answers those preparing and counts seconds for those playing, reporting through the
 * engine's devices; state reads the result for drawing.
 */
#include "player/ui_video.hpp"

#include "engine/browser.hpp"
#include "engine/devices.hpp"

namespace zd::ui {

void VideoStreams::advance(Engine& engine, double seconds) {
  std::map<Key, Stream> next;
  engine.world().for_each_object([&](const SceneObject& o) {
    VideoPart* v = o.part<VideoPart>();
    if (!v) return;
    const Key key{o.index(), o.generation()};
    // The generation in the key keeps a new object that reuses an index from inheriting the old
    // stream.
    Stream s = streams_.count(key) ? streams_[key] : Stream{};
    if (v->is_preparing()) {
      // One reply per preparation; the flag clears once preparing ends.
      if (!s.answered) {
        s.answered = true;
        s.played = 0;
        s.error.clear();
        if (v->source == VideoSource::Url && !is_web_address(v->url())) {
          s.error = v->url().empty() ? "no video address" : "cannot open " + v->url();
          engine.devices().video.report(o, VideoReport::Error, s.error);
        } else {
          engine.devices().video.report(o, VideoReport::Prepared);
        }
      }
    } else {
      s.answered = false;
    }
    if (v->is_playing()) {
      s.played += seconds;
      if (s.played >= kClipSeconds) {
        s.played = 0;
        engine.devices().video.report(o, VideoReport::Finished);
      }
    }
    next[key] = s;
  });
  // Streams of objects no longer in the world were not copied, so they vanish here.
  streams_ = std::move(next);
}

VideoStreams::State VideoStreams::state(const SceneObject& o) const {
  State st;
  const VideoPart* v = o.part<VideoPart>();
  if (!v) return st;
  st.playing = v->is_playing();
  if (auto it = streams_.find({o.index(), o.generation()}); it != streams_.end()) {
    st.phase = it->second.played;
    st.error = it->second.error;
  }
  return st;
}

}  // namespace zd::ui
