#pragma once
// The buttons a person could click right now and where they are in the
// window, as text: what a script that clicks through the game with real
// pointer events (xdotool) needs to know where to click.
#include <filesystem>
#include <string>

#include "player/viewport.hpp"

namespace zd {

class Engine;

// One line per screen button active in the hierarchy, in draw order:
// "ID X Y STATE", X and Y the centre in window coordinates (SDL's, from the
// top left), STATE "ready", "disabled" (not interactable) or "covered"
// (something else takes a click at its centre). ID is the scene file's id,
// or the object's name for an object made while playing. While an advert
// shows, a last line "advert-close X Y ready" names its button.
std::string describe_buttons(Engine& engine, const Viewport& viewport);

// Rewrites `file` whenever the description changes; the rename makes each
// new version appear whole to a reader.
class ButtonListFile {
 public:
  explicit ButtonListFile(std::filesystem::path file) : file_(std::move(file)) {}
  void update(Engine& engine, const Viewport& viewport);

 private:
  std::filesystem::path file_;
  std::string written_;
  bool failed_ = false;
};

}  // namespace zd
