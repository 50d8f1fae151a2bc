#pragma once
// The garage's car selector: shows one car at a time on the stage, browses
// without wrapping around, shows the balance and the shown car's price, and
// buys the shown car. Every browse step stores the shown car as the one the
// next level creates, owned or not; the garage's play lock keeps a car that
// is not owned from being driven.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class CarSelectNew : public Component {
 public:
  std::vector<Template> cars;
  SceneObject point;
  std::vector<int32_t> Values;
  SceneObject Lock;
  SceneObject Shop;
  SceneObject asli;
  SceneObject select;
  SceneObject playlock;
  SceneObject upgradet;
  SceneObject changecolor;
  int32_t ID = 0;
  PartRef<TextLabel> AllScore;
  PartRef<TextLabel> AllScore2;
  PartRef<TextLabel> CarValue;

  static void describe(TypeBuilder<CarSelectNew>& t);

  void on_start() override;

  void NextCar();
  void PrevCar();
  void SelectCar();
  void ToggleObject(SceneObject tem);
  void scoreb();

 private:
  // Stores `ID` as the selection, replaces the car on the stage by car `ID`
  // and shows its state and price.
  void show_car();
  void show_owned_state();
  void show_not_owned_state();
  void show_price();
  // The price of car `ID`, or nothing (with a warning) when `Values` has no
  // entry for it.
  std::optional<int32_t> price();
};

}  // namespace zd
