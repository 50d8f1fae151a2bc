#pragma once
// The main parking menu: ten level buttons behind per-level lock covers, and
// the offer to open every parking level at once for coins.
#include <cstdint>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class levelsparkingGarage : public Component {
 public:
  static constexpr int32_t buy_all_price = 100000;

  SceneObject loading;
  SceneObject locknot;
  SceneObject notmany;
  SceneObject lockAll;
  SceneObject lock2;
  SceneObject lock3;
  SceneObject lock4;
  SceneObject lock5;
  SceneObject lock6;
  SceneObject lock7;
  SceneObject lock8;
  SceneObject lock9;
  SceneObject lock10;
  PartRef<Button> b1;
  PartRef<Button> b2;
  PartRef<Button> b3;
  PartRef<Button> b4;
  PartRef<Button> b5;
  PartRef<Button> b6;
  PartRef<Button> b7;
  PartRef<Button> b8;
  PartRef<Button> b9;
  PartRef<Button> b10;
  PartRef<Button> BbyCoin;

  static void describe(TypeBuilder<levelsparkingGarage>& t);

  void on_start() override;

 private:
  void buy_all();
};

}  // namespace zd
