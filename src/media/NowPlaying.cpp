#include "media/NowPlaying.hpp"
#include "platform/type_builder.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

namespace zd {

namespace {

constexpr const char* kNoTrack = "-----------------";

// Decimal with at least two digits after any sign, as the format "D2" writes it.
std::string two_digits(int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return n < 0 ? "-" + digits : digits;
}

// The seconds with the fraction dropped, held within the 32-bit range where
// a plain conversion would be undefined.
int64_t whole_seconds(float seconds) {
  if (std::isnan(seconds)) return 0;
  const double whole = std::trunc(static_cast<double>(seconds));
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  return static_cast<int64_t>(whole < lo ? lo : whole > hi ? hi : whole);
}

}  // namespace

void NowPlaying::describe(TypeBuilder<NowPlaying>& t) {
  t.summary("Shows which track of the background music plays, where it is and how long it lasts, and moves a slider along with the position.");
  t.field("nowPlayingText", &NowPlaying::nowPlayingText);
  t.field("musicLength", &NowPlaying::musicLength);
}

std::string NowPlaying::SecondsToMS(float seconds) {
  const int64_t whole = whole_seconds(seconds);
  const int64_t minutes = whole / 60;  // truncates toward zero, as the rest below expects
  const int64_t rest = whole - 60 * minutes;
  return two_digits(minutes) + ":" + two_digits(rest);
}

void NowPlaying::on_frame() {
  const MusicPlaylist& music = services().music();
  TextLabel* label = nowPlayingText.get();
  const int32_t track = music.current_track();
  if (track < 0) {
    if (label) label->text = kNoTrack;
    return;
  }
  const float position = music.position();
  const float length = music.current_clip_length();
  const AudioClip* clip = music.current_clip();
  if (label)
    label->text = std::to_string(int64_t{track} + 1) + ".  " + (clip ? clip->name : std::string()) + " (" +
                  SecondsToMS(position) + "/" + SecondsToMS(length) + ")";
  // The value goes first, so after a longer track starts it is held by the
  // old maximum for one frame.
  if (Slider* slider = musicLength.get()) {
    slider->set_value(position);
    slider->set_max(length);
  }
}

}  // namespace zd
