#include "player/driving_hud.hpp"

#include <cmath>

#include "engine/engine.hpp"
#include "play/checpoint.hpp"
#include "play/timergame.hpp"

namespace zd {

std::optional<HudFacts> DrivingHud::read(Engine& engine) {
  timergame* timer = nullptr;
  SceneObject next;
  for (Component* c : engine.world().live_components()) {
    if (!timer) timer = dynamic_cast<timergame*>(c);
    // The route shows one checkpoint at a time: the active one is next.
    if (!next && dynamic_cast<checpoint*>(c) && c->object().active_in_hierarchy()) next = c->object();
  }
  const SceneObject car = engine.services().scenes().find_with_tag("Player");
  if (!timer || !car) {
    car_ = {};
    return std::nullopt;
  }
  const double now = engine.game_time();
  if (car != car_ || last_time_ < 0) {
    car_ = car;
    speed_ = 0;
  } else if (now > last_time_) {
    // Measured from the car's movement, so it reads the same whatever
    // moves the car.
    const Vec3 d = car.position() - last_position_;
    const float raw = Vec3{d.x, 0, d.z}.length() / static_cast<float>(now - last_time_) * 3.6f;
    speed_ += (raw - speed_) * 0.3f;
  }
  last_position_ = car.position();
  last_time_ = now;

  HudFacts f;
  f.speed_kmh = speed_;
  // A level that shows its own count of the time left keeps the top centre
  // for it; two counts over each other read as neither.
  const SceneObject own = timer->object();
  if (!(own.active_in_hierarchy() && own.part<TextLabel>())) f.time_left = std::max(0.0f, timer->timeLeft);
  if (next) {
    const Vec3 local = car.rotation().inverse() * (next.position() - car.position());
    f.arrow_degrees = std::atan2(local.x, local.z) * kRadToDeg;
  }
  return f;
}

void DrivingHud::draw(FlatPainter& p, const Viewport& v, const HudFacts& f) {
  const float s = v.design_scale();
  const Color ink{1, 1, 1, 0.95f}, panel{0, 0, 0, 0.45f};
  p.begin(v);
  // Speed, bottom left, with a bar that fills toward 200 km/h.
  const float sx = 24 * s, sy = static_cast<float>(v.height) - 96 * s;
  p.rect(sx - 10 * s, sy - 10 * s, 190 * s, 84 * s, panel);
  draw_number(p, static_cast<int>(std::lround(f.speed_kmh)), sx, sy, 44 * s, ink);
  p.rect(sx, sy + 54 * s, 170 * s, 8 * s, {1, 1, 1, 0.25f});
  p.rect(sx, sy + 54 * s, 170 * s * std::clamp(f.speed_kmh / 200.0f, 0.0f, 1.0f), 8 * s, {1, 0.75f, 0.1f, 1});
  // Time left, top centre; red in the last ten seconds.
  const float cx = static_cast<float>(v.width) / 2;
  if (f.time_left) {
    const int secs = static_cast<int>(std::ceil(*f.time_left));
    const float h = 44 * s, w = (secs >= 100 ? 3 : secs >= 10 ? 2 : 1) * h * 0.75f;
    p.rect(cx - w / 2 - 12 * s, 12 * s, w + 24 * s, h + 20 * s, panel);
    draw_number(p, secs, cx - w / 2 + h * 0.1f, 22 * s, h, secs <= 10 ? Color{1, 0.3f, 0.25f, 1} : ink);
  }
  // The arrow under the time, turned toward the next checkpoint.
  if (f.arrow_degrees) {
    const float a = *f.arrow_degrees * kDegToRad, r = 26 * s;
    const Vec2 c{cx, 120 * s};
    auto at = [&](float fwd, float side) {
      // Ahead is up on screen, right is right.
      return Vec2{c.x + (side * std::cos(a) + fwd * std::sin(a)) * r, c.y - (fwd * std::cos(a) - side * std::sin(a)) * r};
    };
    p.triangle(at(1.1f, 0), at(-0.8f, 0.75f), at(-0.35f, 0), {1, 0.85f, 0.1f, 1});
    p.triangle(at(1.1f, 0), at(-0.35f, 0), at(-0.8f, -0.75f), {1, 0.7f, 0.05f, 1});
  }
  p.end();
}

}  // namespace zd
