#pragma once
// The reduced parking menu: buttons for levels 2 to 10, no locks, no keys read.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class levelsparkingGaragetow : public Component {
 public:
  SceneObject loading;
  PartRef<Button> b2;
  PartRef<Button> b3;
  PartRef<Button> b4;
  PartRef<Button> b5;
  PartRef<Button> b6;
  PartRef<Button> b7;
  PartRef<Button> b8;
  PartRef<Button> b9;
  PartRef<Button> b10;

  static void describe(TypeBuilder<levelsparkingGaragetow>& t);

  void on_start() override;
};

}  // namespace zd
