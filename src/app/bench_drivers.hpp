#pragma once
// The scripted people of the frame-time benchmark: one drives a level with
// the autopilot through the player's controls, the other walks the garage's
// menus and cars by clicks, as a person browsing it would.
#include "player/frame_bench.hpp"

namespace zd {

BenchDriver autopilot_driver();
BenchDriver garage_tour();

}  // namespace zd
