#pragma once
// A slow-time zone: the player entering it slows the game and swaps the main
// canvas for the zone's own; anything leaving it puts both back.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class checpointlevelsall : public Component {
 public:
  SceneObject canvas;
  SceneObject canvasasli;

  static void describe(TypeBuilder<checpointlevelsall>& t);

  void on_trigger_enter(SceneObject other) override;
  void on_trigger_exit(SceneObject other) override;
};

}  // namespace zd
