#pragma once
// Three lives: each hit by an "enemy" takes one and hides a life indicator;
// with none left the game-over screen shows. Time is left running.
#include <cstdint>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class khon : public Component {
 public:
  SceneObject khone1;
  SceneObject khone2;
  SceneObject khone3;
  SceneObject Gameover;
  SceneObject Asli;
  SceneObject level;
  int32_t tedadbarkhord = 3;

  static void describe(TypeBuilder<khon>& t);

  void on_collision_begin(SceneObject other) override;
  void on_frame() override;
};

}  // namespace zd
