#pragma once
#include "app/scenario_runner.hpp"

namespace zd {
// The scenario's `device` member, the `ad` step and the `ads`, `opened` and
// `intents` checks: the simulated advertising SDK, phone and browser.
void add_ads_runner_steps(RunnerExtensions& ext);
}  // namespace zd
