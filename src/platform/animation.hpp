#pragma once
// Clip-based animation, a part of a scene object: named clips, each with its
// own playback speed, and a cross-fade from what plays to a clip by name.
#include <string>
#include <string_view>
#include <vector>

namespace zd {

struct AnimationState {
  std::string name;
  float speed = 1;
};

class AnimationPart {
 public:
  static constexpr const char* part_name = "animation";
  static constexpr float kDefaultFade = 0.3f;

  AnimationPart() = default;
  // A name given twice names one clip.
  explicit AnimationPart(const std::vector<std::string>& clips) {
    for (const auto& c : clips)
      if (!state(c)) states_.push_back({c, 1});
  }

  // Fades to the clip over `fade_length` seconds, stopping the others. Every
  // request for a clip that exists starts a fade, the clip already playing
  // included; a name without a clip changes nothing and answers false.
  bool cross_fade(std::string_view clip, float fade_length = kDefaultFade) {
    if (!state(clip)) return false;
    playing_ = std::string(clip);
    last_fade_length_ = fade_length;
    ++fades_;
    return true;
  }

  // The clip of that name; nullptr when there is none.
  AnimationState* state(std::string_view clip) { return find(states_, clip); }
  const AnimationState* state(std::string_view clip) const { return find(states_, clip); }
  bool has_clip(std::string_view clip) const { return state(clip) != nullptr; }
  const std::vector<AnimationState>& states() const { return states_; }

  // The clip faded to last; empty before the first fade.
  const std::string& playing() const { return playing_; }
  AnimationState* playing_state() { return playing_.empty() ? nullptr : state(playing_); }
  const AnimationState* playing_state() const { return playing_.empty() ? nullptr : state(playing_); }
  // Fades started since this part was made, which is when its scene loaded.
  int fades_started() const { return fades_; }
  float last_fade_length() const { return last_fade_length_; }

 private:
  template <class States>
  static auto find(States& states, std::string_view clip) -> decltype(&states.front()) {
    for (auto& s : states)
      if (s.name == clip) return &s;
    return nullptr;
  }

  std::vector<AnimationState> states_;
  std::string playing_;
  int fades_ = 0;
  float last_fade_length_ = 0;
};

}  // namespace zd
