#include "app/runner_extensions.hpp"

namespace zd {

void add_platform_runner_steps(RunnerExtensions& ext) {
  (void)ext;
}

}  // namespace zd
