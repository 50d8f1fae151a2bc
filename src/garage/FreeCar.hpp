#pragma once
// Gives the player one car for nothing: as soon as the garage is created the
// car counts as bought, so a new player can drive from the first visit. It
// writes the same mark a purchase writes and takes no coins.
#include <cstdint>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class FreeCar : public Component {
 public:
  int32_t car = 0;

  static void describe(TypeBuilder<FreeCar>& t);

  // Before any component of the garage starts, so the car selector already
  // shows the car as owned.
  void on_create() override;
};

}  // namespace zd
