#pragma once
// Frame-time measurement in the real window: a scene played for a while by
// a scripted driver, every frame's engine and render time kept.
#include <functional>
#include <string>
#include <vector>

#include "engine/sim_input.hpp"

namespace zd {

class Engine;
class Player;

struct FrameSample {
  double engine_seconds = 0;
  double render_seconds = 0;
  double total() const { return engine_seconds + render_seconds; }
};

struct FrameFigures {
  size_t frames = 0;
  double p50 = 0, p99 = 0;                // whole frame, seconds
  double engine_p50 = 0, engine_p99 = 0;  // run_frame alone
  double render_p50 = 0, render_p99 = 0;  // drawing and the picture's swap
};

// The figures of a run; all zero for no samples.
FrameFigures figures_of(const std::vector<FrameSample>& samples);
// The value below which `share` (0 to 1) of the values lie, by the nearest
// rank; 0 for no values.
double percentile(std::vector<double> values, double share);

// Decides the input of every frame, and may click between frames.
using BenchDriver = std::function<InputState(Engine&, double elapsed)>;

// Plays frames as fast as the window takes them for `seconds` of real time
// after half a second of warming up.
std::vector<FrameSample> bench_frames(Player& player, Engine& engine, double seconds, const BenchDriver& driver);

// A driver that keeps the player's car going along the next checkpoint's
// way at a moderate speed; the garage driver turns through the cars.
BenchDriver road_driver();
BenchDriver garage_driver();

}  // namespace zd
