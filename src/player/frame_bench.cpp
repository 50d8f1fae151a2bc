/*
 * Plays a scene in real time and condenses its frame times into percentiles. bench_frames drives
 * the engine, drawing and swap in turn, with a clock reading between them, and figures_of
 * summarises the samples it returns.
 */
#include "player/frame_bench.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/devices.hpp"
#include "engine/engine.hpp"
#include "player/interactive_loop.hpp"
#include "player/player.hpp"

namespace zd {

// Sorts its own copy, leaving the caller's order alone. Four values at share 0.5 give rank 2,
// hence index 1; share 0 gives the smallest value.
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
  std::vector<double> total, engine, render, swap;
  for (const auto& s : samples) {
    total.push_back(s.total());
    engine.push_back(s.engine_seconds);
    render.push_back(s.render_seconds);
    swap.push_back(s.swap_seconds);
  }
  // Each list is ranked by itself, so the parts' percentiles need not add up to the whole frame's.
  f.p50 = percentile(total, 0.5), f.p99 = percentile(total, 0.99);
  f.engine_p50 = percentile(engine, 0.5), f.engine_p99 = percentile(engine, 0.99);
  f.render_p50 = percentile(render, 0.5), f.render_p99 = percentile(render, 0.99);
  f.swap_p50 = percentile(swap, 0.5), f.swap_p99 = percentile(swap, 0.99);
  return f;
}

BenchRun bench_frames(Player& player, Engine& engine, double seconds, const BenchDriver& driver, bool take_picture) {
  using Clock = std::chrono::steady_clock;
  auto secs = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  BenchRun run;
  constexpr double kWarmUp = 0.5;
  const auto start = Clock::now();
  auto last = start;
  while (!engine.quit_requested()) {
    const auto t0 = Clock::now();
    const double elapsed = secs(t0 - start);
    // Warm-up is added to the requested time: 10 seconds end the loop at 10.5, unless the engine
    // asks to quit earlier.
    if (elapsed >= seconds + kWarmUp) break;
    SDL_PumpEvents();
    driver(engine, elapsed);
    // The engine advances by the previous frame's real length, capped; on the first pass that is
    // nearly zero.
    engine.set_frame_length(capped_frame_seconds(secs(t0 - last)));
    last = t0;
    engine.run_frame();
    const auto t1 = Clock::now();
    player.draw(engine);
    const auto t2 = Clock::now();
    const bool shoot = take_picture && !run.picture && elapsed >= kWarmUp + seconds / 2;
    // Capture runs before the swap and would count towards swap time, so this frame yields no
    // sample.
    if (shoot) run.picture = player.capture();
    player.present();
    const auto t3 = Clock::now();
    // The first frames compile shaders and upload meshes once; they say
    // nothing about a running game.
    if (elapsed >= kWarmUp && !shoot) run.samples.push_back({secs(t1 - t0), secs(t2 - t1), secs(t3 - t2)});
  }
  return run;
}

}  // namespace zd
