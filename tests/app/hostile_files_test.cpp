// Hostile or mistaken game data and scenario files, given to the real
// binary: every one ends with a clear error that names the file and the
// runner's error exit, never an abort, a hang or a file read from outside
// the game folder.
#include <gtest/gtest.h>

#include <string>

#include "support/scratch.hpp"

namespace zd {
namespace {

using testing::Ran;
using testing::run_binary;
using testing::Scratch;

std::string nested_arrays(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string nested_children(size_t depth) {
  std::string open, close;
  for (size_t i = 0; i < depth; ++i) {
    open += R"({"name": "n", "children": [)";
    close += "]}";
  }
  return open + R"({"name": "leaf"})" + close;
}

struct GameCase {
  const char* what;
  std::string build;       // build.json
  std::string scene;       // scenes/s.json
  std::string named_file;  // the message names this file
  std::string says;        // and says this
};

class HostileGameData : public ::testing::TestWithParam<GameCase> {};

TEST_P(HostileGameData, CheckAndRunEndWithAnErrorNamingTheFile) {
  const GameCase& c = GetParam();
  Scratch dir;
  dir.write("outside.json", R"({"objects": [{"name": "from outside"}]})");
  dir.write("game/build.json", c.build);
  dir.write("game/scenes/s.json", c.scene);
  for (const char* command : {"check", "run"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> args = {command, "--game", (dir / "game").string()};
    if (std::string(command) == "run") args.insert(args.end(), {"--store", (dir / "settings.db").string()});
    const Ran ran = run_binary(args);
    EXPECT_EQ(ran.exit_code, 2) << ran.output;
    EXPECT_NE(ran.output.find(c.named_file), std::string::npos) << ran.output;
    EXPECT_NE(ran.output.find(c.says), std::string::npos) << ran.output;
    EXPECT_EQ(ran.output.find("terminate"), std::string::npos) << ran.output;
    EXPECT_LT(ran.output.size(), 4000u) << "a hostile name is echoed whole";
  }
}

const std::string kGoodBuild = R"({"scenes": ["s"]})";
const std::string kGoodScene = R"({"objects": [{"name": "a"}]})";

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileGameData,
    ::testing::Values(
        GameCase{"number too large in build.json", R"({"scenes": [1e400]})", kGoodScene, "build.json",
                 "number overflow"},
        GameCase{"number too large in a scene", kGoodBuild,
                 R"({"objects": [{"name": "a", "position": [1e400, 0, 0]}]})", "scenes/s.json", "number overflow"},
        GameCase{"scene name too long for a file", R"({"scenes": [")" + std::string(256, 's') + R"("]})",
                 kGoodScene, "build.json", "(256 bytes)"},
        GameCase{"scene name leading out of the folder", R"({"scenes": ["../../outside"]})", kGoodScene,
                 "build.json", "leaves its folder"},
        GameCase{"absolute scene name", R"({"scenes": ["/etc/passwd"]})", kGoodScene, "build.json",
                 "leaves its folder"},
        GameCase{"prefab name leading out of the folder", kGoodBuild,
                 R"({"objects": [{"name": "a", "components": [{"type": "createCar", "fields":
                    {"Cars": [{"prefab": "../../outside"}]}}]}]})",
                 "scenes/s.json", "leaves its folder"},
        GameCase{"values nested 100,000 deep", kGoodBuild,
                 R"({"objects": [{"name": "a", "position": )" + nested_arrays(100000) + "}]}", "scenes/s.json",
                 "nested deeper than 256"},
        GameCase{"deployment nested 100,000 deep", R"({"scenes": ["s"], "deployment": {"x": )" +
                 nested_arrays(100000) + "}}", kGoodScene, "build.json", "nested deeper than 256"},
        GameCase{"children nested 12,000 deep", kGoodBuild, R"({"objects": [)" + nested_children(12000) + "]}",
                 "scenes/s.json", "nested deeper than 256"},
        GameCase{"a 5 MB member name", R"({"scenes": ["s"], ")" + std::string(5'000'000, 'm') + R"(": 1})",
                 kGoodScene, "build.json", "(5000000 bytes)"}),
    [](const auto& info) {
      std::string name;
      for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

struct ScenarioCase {
  const char* what;
  std::string scenario;
  std::string says;
};

class HostileScenario : public ::testing::TestWithParam<ScenarioCase> {};

TEST_P(HostileScenario, EndsWithAnErrorNamingTheFile) {
  const ScenarioCase& c = GetParam();
  Scratch dir;
  dir.write("game/build.json", kGoodBuild);
  dir.write("game/scenes/s.json", kGoodScene);
  const auto file = dir.write("bad.json", c.scenario);
  const Ran ran = run_binary({"scenario", file.string(), "--game", (dir / "game").string()});
  EXPECT_EQ(ran.exit_code, 2) << ran.output;
  EXPECT_NE(ran.output.find("bad.json"), std::string::npos) << ran.output;
  EXPECT_NE(ran.output.find(c.says), std::string::npos) << ran.output;
  EXPECT_EQ(ran.output.find("terminate"), std::string::npos) << ran.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileScenario,
    ::testing::Values(
        ScenarioCase{"number too large", R"({"steps": [], "name": 1e400})", "number overflow"},
        ScenarioCase{"step nested 100,000 deep", R"({"steps": [{"store": {"k": )" + nested_arrays(100000) + "}}]}",
                     "nested deeper than 256"},
        ScenarioCase{"scene name too long", R"({"build": [")" + std::string(256, 's') + R"("], "steps": []})",
                     "has no file"}),
    [](const auto& info) {
      std::string name;
      for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace
}  // namespace zd
