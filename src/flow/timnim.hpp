#pragma once
// A button that slows the game to a twentieth of normal speed.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class timnim : public Component {
 public:
  PartRef<Button> buttontimenim;

  static void describe(TypeBuilder<timnim>& t);

  void on_start() override;
};

}  // namespace zd
