#pragma once
// Hides a flash effect three seconds of game time after it first starts.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class timerflash : public Component {
 public:
  SceneObject flash;

  static void describe(TypeBuilder<timerflash>& t);

  void on_start() override;

 private:
  void flashfalse();
};

}  // namespace zd
