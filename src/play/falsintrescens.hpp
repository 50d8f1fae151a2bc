#pragma once
// Removes its own object two seconds of game time after it starts.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class falsintrescens : public Component {
 public:
  static void describe(TypeBuilder<falsintrescens>& t);

  void on_start() override;

 private:
  void Show1();
};

}  // namespace zd
