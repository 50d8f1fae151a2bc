#include "play/Health.hpp"
#include "platform/type_builder.hpp"

#include <algorithm>
#include <limits>

namespace zd {

void Health::describe(TypeBuilder<Health>& t) {
  t.summary("The car's health bar: every hit by an \"enemy\" costs 15 points, a picture shows the damage band, and health below 0 ends the level with time stopped.");
  t.field("MaxHealth", &Health::MaxHealth).doc("health at the start of the level");
  t.field("CurrentHealth", &Health::CurrentHealth).doc("current health; may go below 0");
  t.field("Slider", &Health::Slider).doc("the health bar, placed in the scene's space; its maximum is set to MaxHealth, its minimum comes from scene data");
  t.field("Gradient", &Health::Gradient).doc("colour of the bar's fill, looked up by the bar's fill fraction");
  t.field("Camera", &Health::Camera).doc("the camera whose facing the health bar copies");
  t.field("Gameover", &Health::Gameover).doc("game-over screen");
  t.field("Asli", &Health::Asli).doc("main in-level interface");
  t.field("level", &Health::level).doc("the level's own objects");
  t.field("timer", &Health::timer).doc("the level timer object");
  t.field("image1", &Health::image1).doc("damage-band pictures, from undamaged (image1) to critical (image5)");
  t.field("image2", &Health::image2).doc("damage-band pictures, from undamaged (image1) to critical (image5)");
  t.field("image3", &Health::image3).doc("damage-band pictures, from undamaged (image1) to critical (image5)");
  t.field("image4", &Health::image4).doc("damage-band pictures, from undamaged (image1) to critical (image5)");
  t.field("image5", &Health::image5).doc("damage-band pictures, from undamaged (image1) to critical (image5)");
  t.op("Damage", &Health::Damage);
  t.op("Healthfull", &Health::Healthfull);
  t.op("camerawivw", &Health::camerawivw);
}

void Health::on_start() {
  CurrentHealth = MaxHealth;
  if (zd::Slider* bar = Slider.get()) {
    bar->set_max(static_cast<float>(MaxHealth));
    bar->set_value(static_cast<float>(CurrentHealth));
    bar->fill = Gradient.evaluate(1);
  }
  invoke_repeating("camerawivw", 1, 1);
}

void Health::on_collision_begin(SceneObject other) {
  if (other.compare_tag("enemy")) Damage(15);
}

// Health may go below 0 (that is the game over); it is held at the 32-bit
// limit rather than wrapping round to full health.
void Health::Damage(int32_t Value) {
  using Limits = std::numeric_limits<int32_t>;
  CurrentHealth = static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{CurrentHealth} - Value, Limits::min(), Limits::max()));
  refresh_bar();
}

// Full is 100 whatever MaxHealth says.
void Health::Healthfull() {
  CurrentHealth = 100;
  refresh_bar();
}

void Health::camerawivw() {
  if (CurrentHealth < 0) {
    Gameover.set_active(true);
    Asli.set_active(false);
    level.set_active(false);
    // Stopping time also stops this check, so the game over runs once.
    services().time().set_time_scale(0);
    timer.set_active(false);
  }
  face_camera();
  show_band();
}

void Health::refresh_bar() {
  if (zd::Slider* bar = Slider.get()) {
    bar->set_value(static_cast<float>(CurrentHealth));
    bar->fill = Gradient.evaluate(bar->normalized());
  }
}

void Health::face_camera() {
  const SceneObject bar = Slider.object();
  if (!bar || !Camera) return;
  // Looking at the point one unit along the camera's forward is looking
  // along that forward.
  bar.set_rotation(Quat::look_rotation(Camera.forward()));
}

// Exactly 80 falls between the first two bands and leaves the pictures as
// they were; a low health passes through every band above its own.
void Health::show_band() {
  const int32_t h = CurrentHealth;
  if (h > 80) {
    show_only(image1);
    return;
  }
  if (h < 80) {
    show_only(image2);
    if (h < 60) {
      show_only(image3);
      if (h < 30) {
        show_only(image4);
        if (h < 10) show_only(image5);
      }
    }
  }
}

void Health::show_only(const SceneObject& shown) {
  image5.set_active(shown == image5);
  image1.set_active(shown == image1);
  image2.set_active(shown == image2);
  image3.set_active(shown == image3);
  image4.set_active(shown == image4);
}

}  // namespace zd
