#pragma once
// The main menu: starts the game clock at normal speed and owns the quit
// button. The way on to the garage is a scene binding.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class mainemenu : public Component {
 public:
  PartRef<Button> exit;
  SceneObject loading;  // held for the scene, not used here
  PartRef<AudioSource> click;

  static void describe(TypeBuilder<mainemenu>& t);

  void on_start() override;
};

}  // namespace zd
