#pragma once
// Keeps the scene free of the vehicle controller's camera rig: whatever rig
// turns up is removed in the frame it is found.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class drvfalse : public Component {
 public:
  SceneObject drvcamera;

  static void describe(TypeBuilder<drvfalse>& t);

  void on_frame() override;
};

}  // namespace zd
