#pragma once
// The car's health bar: every hit by an "enemy" costs 15 points, a picture
// shows the damage band, and health below 0 ends the level with time stopped.
#include <cstdint>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class Health : public Component {
 public:
  int32_t MaxHealth = 100;
  int32_t CurrentHealth = 0;
  PartRef<zd::Slider> Slider;
  zd::Gradient Gradient;
  SceneObject Camera;
  SceneObject Gameover;
  SceneObject Asli;
  SceneObject level;
  SceneObject timer;
  SceneObject image1;
  SceneObject image2;
  SceneObject image3;
  SceneObject image4;
  SceneObject image5;

  static void describe(TypeBuilder<Health>& t);

  void on_start() override;
  void on_collision_begin(SceneObject other) override;

  void Damage(int32_t Value);
  void Healthfull();
  void camerawivw();

 private:
  void refresh_bar();
  void face_camera();
  void show_band();
  // Sets all five pictures, the critical one first, as each band step does.
  void show_only(const SceneObject& shown);
};

}  // namespace zd
