#pragma once
// Hides an object in the first moments of the scene.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class falseinstart : public Component {
 public:
  SceneObject forfalse;

  static void describe(TypeBuilder<falseinstart>& t);

  void on_start() override;

 private:
  void falseobjects();
};

}  // namespace zd
