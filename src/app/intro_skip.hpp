#pragma once
// Skipping a driving level's intro flight: the intro camera's own timer is
// dropped and its hand-over to the count-down made at once, exactly as it
// would be after the intro; nothing is stored, so the next level starts
// with its intro as usual. `--skip-intro` asks after every frame; the
// player's Enter key asks once.
#include <set>
#include <utility>

#include "engine/engine.hpp"

namespace zd {

class IntroSkipper {
 public:
  // Every intro camera that has started and is still flying hands over
  // now; one whose intro is over (or was never shown, on a level's second
  // visit) is left alone. Answers how many handed over.
  int after_frame(Engine& engine);
  // True once for each intro that has started flying since the last call,
  // so a person can be told how to skip it.
  bool intro_began(Engine& engine);

 private:
  using Key = std::pair<uint32_t, uint32_t>;  // object index, generation
  std::set<Key> done_, told_;
};

}  // namespace zd
