#pragma once
// The in-level menu: pause and resume, and the restart and back-to-garage
// buttons of the pause, game-over, crash and finish screens. Every way out of
// the level sets the time scale back to 1 first, so no scene begins paused.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class menugame : public Component {
 public:
  PartRef<Button> stopb;
  PartRef<Button> resumeb;
  PartRef<Button> restartb;
  PartRef<Button> mainmenub;
  PartRef<Button> restartgameover;
  PartRef<Button> mainmenugameover;
  PartRef<Button> restartdead;
  PartRef<Button> mainmenudead;
  PartRef<Button> restartfinish;
  PartRef<Button> mainmenufinish;
  SceneObject menu;
  SceneObject asli;
  SceneObject loading;

  static void describe(TypeBuilder<menugame>& t);

  void on_start() override;

 private:
  void pause();
  void resume();
  // Reloads by index so one menu serves every level scene, whatever its name.
  void restart();
  void to_garage();
};

}  // namespace zd
