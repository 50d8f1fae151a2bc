#pragma once
// Resets the "nos" item flag whenever its scene starts.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class ItemsInScen : public Component {
 public:
  SceneObject nos1;
  SceneObject nos2;

  static void describe(TypeBuilder<ItemsInScen>& t);

  void on_start() override;
};

}  // namespace zd
