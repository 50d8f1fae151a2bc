// Replays: the project's own scenarios, played twice with one seed, end in
// the same world, scenario by scenario; a seed in the scenario fixes its
// draws the same way.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "app/cli.hpp"
#include "app/components.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

struct Report {
  int code = -1;
  std::string out, err;
};

// Each call starts with its own options and streams, so two plays share nothing here but the type
// registry and the files on disk.
Report play(const std::vector<std::filesystem::path>& paths, const TypeRegistry& types, std::optional<uint64_t> seed,
            const std::filesystem::path& game) {
  RunnerOptions options;
  options.default_game = game;
  options.seed = seed;
  options.hash = true;
  std::ostringstream out, err;
  Report r;
  r.code = run_scenarios_command(paths, false, options, types, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// regex_match must cover the whole line, and its bool adds 0 or 1. A HASH line with 15 or 17
// digits after the colon is therefore not counted.
size_t count_lines(const std::string& text, const std::regex& re) {
  size_t n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) n += std::regex_match(line, re);
  return n;
}

TEST(RunnerHash, TheProjectsScenariosEndInTheSameWorldWhenPlayedTwice) {
  TypeRegistry types;
  register_all_components(types);
  const std::filesystem::path dir = std::filesystem::path(ZD_TEST_DIR) / "scenarios";
  const Report first = play({dir}, types, 11, ZD_GAME_DIR);
  const Report second = play({dir}, types, 11, ZD_GAME_DIR);
  ASSERT_EQ(first.code, 0) << first.out << first.err;
  const size_t results = count_lines(first.out, std::regex("(PASS|FAIL) .*"));
  // Guards the comparison below: two runs that found hardly any scenarios would also print equal
  // output.
  ASSERT_GT(results, 10u) << first.out;
  EXPECT_EQ(count_lines(first.out, std::regex("HASH .*: [0-9a-f]{16}")), results) << first.out;
  EXPECT_EQ(first.out, second.out);
}

// The draw lands in a described field, so worlds started from different seeds end up different.
class Roller : public Component {
 public:
  int32_t rolled = 0;
  static void describe(TypeBuilder<Roller>& t) { t.field("rolled", &Roller::rolled); }
  void on_start() override { rolled = services().random().uniform(0, 1'000'000'000); }
};

TEST(RunnerHash, TheSeedMemberFixesDrawsAndTheCommandsSeedOverridesIt) {
  TypeRegistry types;
  types.add<Roller>("Roller");
  testing::TestGame game;
  game.add_scene("main", {{"objects", {{{"name", "r"}, {"components", {{{"type", "Roller"}}}}}}}});
  auto write = [&](const std::string& name, const Json& seed) {
    const auto path = game.dir() / (name + ".json");
    Json s = {{"name", name}, {"game", "."}, {"steps", {{{"load", "main"}}, {{"frames", 1}}}}};
    // A null seed leaves the member out of the file.
    if (!seed.is_null()) s["seed"] = seed;
    std::ofstream(path) << s.dump();
    return path;
  };
  // a and b differ in name alone, so their equal hashes also show that the name does not enter the
  // hash.
  const auto a = write("a", 7), b = write("b", 7), c = write("c", 8);
  auto hash_of = [](const std::string& out, const std::string& name) {
    std::smatch m;
    const std::regex re("HASH " + name + ": ([0-9a-f]{16})");
    return std::regex_search(out, m, re) ? m[1].str() : std::string("none");
  };
  const Report r = play({a, b, c}, types, std::nullopt, game.dir());
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  // Without this check, two missing hashes would both read "none" and pass the equality below.
  EXPECT_NE(hash_of(r.out, "a"), "none");
  EXPECT_EQ(hash_of(r.out, "a"), hash_of(r.out, "b"));
  EXPECT_NE(hash_of(r.out, "a"), hash_of(r.out, "c"));
  // Seeds 7 and 8 gave different hashes above; with 99 from the options both scenarios make the
  // same draw.
  const Report forced = play({a, c}, types, 99, game.dir());
  EXPECT_EQ(hash_of(forced.out, "a"), hash_of(forced.out, "c"));
}

}  // namespace
}  // namespace zd
