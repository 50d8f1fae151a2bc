#include "app/runner_extensions.hpp"

#include "app/runner_ads.hpp"
#include "app/runner_media.hpp"

namespace zd {

void add_platform_runner_steps(RunnerExtensions& ext) {
  add_media_runner_steps(ext);
  add_ads_runner_steps(ext);
}

}  // namespace zd
