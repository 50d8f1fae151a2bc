#pragma once
// Frame-time measurement in the real window: a scene played for a while by
// a scripted driver, every frame's engine, drawing and swap time kept.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "player/png_writer.hpp"

namespace zd {

class Engine;
class Player;

struct FrameSample {
  double engine_seconds = 0;
  double render_seconds = 0;  // handing the 3D pass and the interface to the driver
  double swap_seconds = 0;    // the picture's swap; a software driver rasterises in it
  double total() const { return engine_seconds + render_seconds + swap_seconds; }
};

struct FrameFigures {
  size_t frames = 0;
  double p50 = 0, p99 = 0;                // whole frame, seconds
  double engine_p50 = 0, engine_p99 = 0;  // run_frame alone
  double render_p50 = 0, render_p99 = 0;
  double swap_p50 = 0, swap_p99 = 0;
};

// The figures of a run; all zero for no samples.
FrameFigures figures_of(const std::vector<FrameSample>& samples);
// The value below which `share` (0 to 1) of the values lie, by the nearest
// rank; 0 for no values.
double percentile(std::vector<double> values, double share);

// Sets every frame's input on the engine's devices, and may click between
// frames.
using BenchDriver = std::function<void(Engine&, double elapsed)>;

struct BenchRun {
  std::vector<FrameSample> samples;
  std::optional<Picture> picture;  // the frame half way through, when asked for
};

// Plays frames as fast as the window takes them for `seconds` of real time
// after half a second of warming up. The picture's read-back falls in a
// frame that is not counted.
BenchRun bench_frames(Player& player, Engine& engine, double seconds, const BenchDriver& driver,
                      bool take_picture = false);

}  // namespace zd
