#pragma once
// The frame loop's inner loop, made once per component type. Components of
// one type often sit side by side in the frame list (a scene of many
// coins, spinners or waypoints); for such a run the routine is called
// directly instead of through each component's table, so the compiler can
// inline it. The list order, and so the frame order, is exactly as before.
#include <cstddef>
#include <vector>

#include "platform/component.hpp"

namespace zd {

struct TypeInfo;

// Components live apart on the heap, so each visit starts with a cache miss
// on the component itself; asking for the ones a few places ahead lets
// those misses overlap with the routines running now.
inline constexpr size_t kFrameLookAhead = 6;

template <class T>
struct FrameRuns {
  // Runs list[from] and the components after it, up to `end`, while they
  // are of `type`; answers where it stopped. The list may grow while the
  // routines run (and move), so it is indexed afresh each time.
  template <bool Physics>
  static size_t run(const std::vector<Component*>& list, size_t from, size_t end, const TypeInfo* type) {
    size_t i = from;
    for (; i < end; ++i) {
      if (i + kFrameLookAhead < list.size()) __builtin_prefetch(list[i + kFrameLookAhead]);
      Component* c = list[i];
      if (c->type_ != type) break;
      if (!(c->started_ && c->enabled && c->active_)) continue;
      // The type made this component, so `T` is its exact type and the
      // direct call reaches the same routine the table would.
      if constexpr (Physics) static_cast<T*>(c)->T::on_physics_step();
      else static_cast<T*>(c)->T::on_frame();
    }
    return i;
  }
};

}  // namespace zd
