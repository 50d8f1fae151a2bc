// `run` from a chosen scene, and the numbers it refuses.
#include <gtest/gtest.h>

#include "support/scratch.hpp"

namespace zd {
namespace {

using testing::run_binary;
using testing::Scratch;

class RunCommand : public ::testing::Test {
 protected:
  // The build's first scene is "menu", so a run that reports "level" can only have got it from the
  // --scene option.
  RunCommand() {
    dir.write("game/build.json", R"({"scenes": ["menu", "level"], "first": "menu"})");
    dir.write("game/scenes/menu.json", R"({"objects": [{"name": "a"}]})");
    dir.write("game/scenes/level.json", R"({"objects": [{"name": "b"}]})");
  }
  // Puts the extra arguments after the fixed ones and starts a new process each time. Calls within
  // one test share the same store file.
  testing::Ran run(std::vector<std::string> extra) {
    std::vector<std::string> args{"run", "--game", (dir / "game").string(), "--store", (dir / "s.db").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return run_binary(args);
  }
  Scratch dir;
};

TEST_F(RunCommand, StartsAtTheChosenSceneOrTheBuildsFirst) {
  EXPECT_NE(run({"--frames", "2"}).output.find("ran 2 frames of \"menu\""), std::string::npos);
  const auto chosen = run({"--frames", "2", "--scene", "level"});
  EXPECT_EQ(chosen.exit_code, 0) << chosen.output;
  EXPECT_NE(chosen.output.find("ran 2 frames of \"level\""), std::string::npos) << chosen.output;
  // The refusal has to name the scene, so that a mistyped name can be seen in the message.
  const auto missing = run({"--scene", "nowhere"});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_NE(missing.output.find("nowhere"), std::string::npos);
}

TEST_F(RunCommand, NegativeFramesAreRefused) {
  // The value is a separate argument that itself starts with a dash, and the message must still
  // name the option it belongs to.
  const auto r = run({"--frames", "-5"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.output.find("--frames"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace zd
