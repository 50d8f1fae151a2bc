#include "player/frame_bench.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/devices.hpp"
#include "engine/engine.hpp"
#include "play/checpoint.hpp"
#include "player/interactive_loop.hpp"
#include "player/player.hpp"

namespace zd {

double percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double rank = std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(values.size()));
  const size_t i = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
  return values[std::min(i, values.size() - 1)];
}

FrameFigures figures_of(const std::vector<FrameSample>& samples) {
  FrameFigures f;
  f.frames = samples.size();
  std::vector<double> total, engine, render;
  for (const auto& s : samples) {
    total.push_back(s.total());
    engine.push_back(s.engine_seconds);
    render.push_back(s.render_seconds);
  }
  f.p50 = percentile(total, 0.5), f.p99 = percentile(total, 0.99);
  f.engine_p50 = percentile(engine, 0.5), f.engine_p99 = percentile(engine, 0.99);
  f.render_p50 = percentile(render, 0.5), f.render_p99 = percentile(render, 0.99);
  return f;
}

std::vector<FrameSample> bench_frames(Player& player, Engine& engine, double seconds, const BenchDriver& driver) {
  using Clock = std::chrono::steady_clock;
  auto secs = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  std::vector<FrameSample> samples;
  constexpr double kWarmUp = 0.5;
  const auto start = Clock::now();
  auto last = start;
  while (!engine.quit_requested()) {
    const auto t0 = Clock::now();
    if (secs(t0 - start) >= seconds + kWarmUp) break;
    SDL_PumpEvents();
    engine.devices().input.set_state(driver(engine, secs(t0 - start)));
    engine.set_frame_length(capped_frame_seconds(secs(t0 - last)));
    last = t0;
    engine.run_frame();
    const auto t1 = Clock::now();
    player.draw(engine);
    player.present();
    const auto t2 = Clock::now();
    // The first frames compile shaders and upload meshes once; they say
    // nothing about a running game.
    if (secs(t0 - start) >= kWarmUp) samples.push_back({secs(t1 - t0), secs(t2 - t1)});
  }
  return samples;
}

BenchDriver road_driver() {
  return [](Engine& engine, double) {
    InputState s;
    const SceneObject car = engine.services().scenes().find_with_tag("Player");
    if (!car) return s;
    // Toward the active checkpoint, or straight down the road before the
    // route begins.
    Vec3 target = car.position() + Vec3{-car.position().x, 0, 30};
    for (Component* c : engine.world().live_components())
      if (dynamic_cast<checpoint*>(c) && c->object().active_in_hierarchy()) {
        target = c->object().position();
        break;
      }
    const Vec3 local = car.rotation().inverse() * (target - car.position());
    const float angle = std::atan2(local.x, local.z) * kRadToDeg;
    s.axes["Horizontal"] = std::clamp(angle / 25.0f, -1.0f, 1.0f);
    s.axes["Vertical"] = std::abs(angle) > 60 ? 0.3f : 0.8f;
    return s;
  };
}

BenchDriver garage_driver() {
  return [next_turn = 1.5](Engine& engine, double elapsed) mutable {
    if (elapsed >= next_turn) {
      next_turn += 1.5;
      // The next car, as a person browsing the garage would turn through them.
      const SceneObject next = engine.services().scenes().find_named("car-next");
      if (next) engine.click(next);
    }
    return InputState{};
  };
}

}  // namespace zd
