#include "app/scenario_runner.hpp"
