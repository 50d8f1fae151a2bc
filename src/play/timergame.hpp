#pragma once
// The level's time limit: counts down on screen and ends the level on the
// game-over screen, slowed, when it runs out.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class timergame : public Component {
 public:
  SceneObject gameover;
  SceneObject finish;
  SceneObject timer;
  SceneObject levelschecpoin;
  SceneObject thislevel;
  SceneObject asli;
  float timeLeft = 3;
  PartRef<TextLabel> startText;

  static void describe(TypeBuilder<timergame>& t);

  void on_frame() override;
};

}  // namespace zd
