#pragma once
// A level's car spawner: creates the car last shown in the garage at the
// level's start point as soon as it is created, so the car is there before
// any component of the level starts and looks for it by its tag.
#include <cstdint>
#include <vector>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class createCar : public Component {
 public:
  int32_t Id = 0;
  std::vector<Template> Cars;
  SceneObject point;

  static void describe(TypeBuilder<createCar>& t);

  void on_create() override;
};

}  // namespace zd
