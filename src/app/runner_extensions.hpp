#pragma once
#include "app/scenario_runner.hpp"

namespace zd {
// Adds the steps and checks of every simulated platform part to the runner.
// Each part's runner file contributes one function called from here.
void add_platform_runner_steps(RunnerExtensions& ext);
}  // namespace zd
