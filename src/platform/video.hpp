#pragma once
// The platform's video player, a part of a scene object. Components set it up
// and drive it; the platform reports back through its three events, always on
// the main thread and never from inside a call that the game made.
#include <string>

#include "platform/event.hpp"

namespace zd {

enum class VideoSource { Clip, Url };

class VideoPart {
 public:
  static constexpr const char* part_name = "video";
  VideoSource source = VideoSource::Clip;
  // Recorded for the platform; the simulated player never starts by itself.
  bool play_on_awake = true;
  bool wait_for_first_frame = false;

  const std::string& url() const { return url_; }
  void set_url(std::string url) { url_ = std::move(url); }

  // Stopping also drops what was prepared, so the next play prepares again.
  void stop() {
    playing_ = false;
    prepared_ = false;
    preparing_ = false;
  }
  void prepare() { preparing_ = true; }
  void play() { playing_ = true; }

  bool is_playing() const { return playing_; }
  bool is_prepared() const { return prepared_; }
  bool is_preparing() const { return preparing_; }

  Event<VideoPart&> prepared;
  Event<VideoPart&> end_reached;
  Event<VideoPart&, const std::string&> error;

 private:
  // Only the platform reports; the game cannot fake a report.
  friend class SimVideo;
  void report_prepared() {
    prepared_ = true;
    preparing_ = false;
    prepared.invoke(*this);
  }
  void report_end_reached() {
    playing_ = false;
    end_reached.invoke(*this);
  }
  void report_error(const std::string& message) {
    playing_ = false;
    prepared_ = false;
    preparing_ = false;
    error.invoke(*this, message);
  }

  std::string url_;
  bool playing_ = false;
  bool prepared_ = false;
  bool preparing_ = false;
};

}  // namespace zd
