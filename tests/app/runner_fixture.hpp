/*
 * Sets up a one-scene game on disk and plays scenario files against it inside the test process. A
 * test writes its files with write or write_text and passes the paths to run, which empties out
 * and err, builds the options from seed and hash, and returns the command's exit code. Set seed
 * and hash before run, and read out and err before the next run clears them.
 */
#pragma once
// A small game and scenario files written by the test, played through the
// scenario command as the command line does.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/runner_command.hpp"
#include "support/test_engine.hpp"

namespace zd::testing {

class Counter : public Component {
 public:
  int32_t count = 0;
  static void describe(TypeBuilder<Counter>& t) {
    t.field("count", &Counter::count);
    t.op("Bump", &Counter::Bump);
    t.op("Shout", &Counter::Shout);
  }
  void Bump() { ++count; }
  // One long log line, for matching over long input.
  void Shout() { services().log().info(std::string(100'000, 'a')); }
};

class RunnerFixture : public ::testing::Test {
 protected:
  RunnerFixture() {
    types.add<Counter>("Counter");
    // The button btn sits under an inactive panel and plain is not interactable, so a click on
    // either is ignored and Counter.count stays 0.
    game.add_scene("main", {{"objects",
                             {{{"name", "counter"}, {"id", "counter"}, {"components", {{{"type", "Counter"}}}}},
                              {{"name", "panel"},
                               {"id", "panel"},
                               {"active", false},
                               {"children", {{{"name", "btn"}, {"id", "btn"}, {"button", {{"onClick", {{{"target", "counter"}, {"component", "Counter"}, {"op", "Bump"}}}}}}}}}},
                              {{"name", "plain"}, {"id", "plain"}, {"button", {{"interactable", false}}}}}}});
  }
  // Written as given, so member order is the file's.
  std::filesystem::path write_text(const std::string& name, const std::string& text) {
    const auto path = game.dir() / "scenarios" / (name + ".json");
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(path) << text;
    return path;
  }
  std::filesystem::path write(const std::string& name, const Json& scenario) {
    Json s = scenario;
    // Replaces any "game" the caller gave; ".." leads from the scenarios folder to game.dir().
    s["game"] = "..";
    return write_text(name, s.dump(1));
  }
  int run(const std::vector<std::filesystem::path>& files, ScenarioCommand command = {}) {
    out.str("");
    err.str("");
    RunnerOptions options;
    options.default_game = game.dir();
    options.seed = seed;
    options.hash = hash;
    return run_scenarios_command(files, command, options, types, out, err);
  }

  TypeRegistry types;
  TestGame game;
  std::optional<uint64_t> seed;
  bool hash = false;
  std::ostringstream out, err;
};

}  // namespace zd::testing
