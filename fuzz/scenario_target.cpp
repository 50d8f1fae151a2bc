// A scenario file, played by the runner on the game's own folder.
#include "common.hpp"
#include "targets.hpp"

#include "app/components.hpp"
#include "app/scenario_runner.hpp"
#include "engine/json_limits.hpp"

namespace zd::fuzz {
namespace {

// Steps that only take long (a million frames) are no finding; inputs that
// ask for them are skipped rather than reported as hangs.
bool only_slow(const Json& j) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      const Json& v = it.value();
      if (v.is_number() && (it.key() == "frames" || it.key() == "steps" || it.key() == "seconds")) {
        const double n = v.get<double>();
        if (!(n <= 2000)) return true;
      }
      if (only_slow(v)) return true;
    }
  } else if (j.is_array()) {
    for (const auto& v : j)
      if (only_slow(v)) return true;
  }
  return false;
}

}  // namespace

int scenario(const uint8_t* data, size_t size) {
  static const TypeRegistry types = [] {
    TypeRegistry r;
    register_all_components(r);
    return r;
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    if (only_slow(parse_json_bounded(text, "input"))) return 0;
  } catch (const LoadError&) {
    // The runner reports it as it reports any unreadable file.
  }
  const auto file = scratch() / "scenario.json";
  write_file(file, text);
  RunnerOptions options;
  options.default_game = ZD_GAME_DIR;
  // A scenario without a seed or clock would read the machine's: fixed, so
  // an input replays the same way.
  options.seed = 1;
  // Unplayable files come back as results with their error; only a crash,
  // a sanitizer report or an escaping exception is a finding.
  run_expecting<ScenarioError, LoadError>([&] { run_scenario(file, types, options); });
  return 0;
}

}  // namespace zd::fuzz
