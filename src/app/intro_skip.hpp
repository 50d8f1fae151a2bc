#pragma once
// `--skip-intro`: a driving level starts at its count-down. The intro
// camera's own timer is dropped and its hand-over made at once, exactly as
// it would be after the intro; nothing is stored, so the next level the
// player starts without the option plays its intro as usual.
#include <set>
#include <utility>

#include "engine/engine.hpp"

namespace zd {

class IntroSkipper {
 public:
  // After each frame: every intro camera that has started since the last
  // call hands over now. Answers how many did.
  int after_frame(Engine& engine);

 private:
  std::set<std::pair<uint32_t, uint32_t>> done_;  // object index, generation
};

}  // namespace zd
