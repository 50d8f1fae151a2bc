#pragma once
#include "app/scenario_runner.hpp"

namespace zd {
// The scenario steps and checks of the simulated input, video, music,
// spectrum and animation parts.
void add_media_runner_steps(RunnerExtensions& ext);
}  // namespace zd
