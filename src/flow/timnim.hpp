#pragma once
// A button that slows the game to a twentieth of normal speed.
#include "platform/registry.hpp"

namespace zd {

class timnim : public Component {
 public:
  PartRef<Button> buttontimenim;

  static void describe(TypeBuilder<timnim>& t);

  void on_start() override;
};

}  // namespace zd
