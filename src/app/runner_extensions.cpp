#include "app/runner_extensions.hpp"

#include "app/runner_ads.hpp"
#include "app/runner_media.hpp"

namespace zd {

void add_platform_runner_steps(RunnerExtensions& ext) {
  add_media_runner_steps(ext);
  add_ads_runner_steps(ext);
  // Pictures exist only in the desktop player, which puts its own step in
  // this place; without a window a screenshot is a step that does nothing.
  ext.steps.emplace("screenshot", [](ScenarioSession& s, const Json& v) {
    if (!v.is_string()) s.error("a screenshot needs a name, not " + v.dump());
  });
}

}  // namespace zd
