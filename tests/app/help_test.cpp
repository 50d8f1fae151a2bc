// Every subcommand's --help tells a newcomer enough to use it: its options
// with their defaults, the exit codes, an example and where the guide is.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/help_text.hpp"
#include "support/scratch.hpp"

namespace zd::testing {
namespace {

// The subcommands the top-level help lists, read from its "Subcommands:" part.
std::set<std::string> listed_subcommands() {
  const Ran top = run_binary({"--help"});
  std::set<std::string> out;
  std::istringstream in(top.output);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("Subcommands:", 0) == 0) {
      inside = true;
      continue;
    }
    if (!inside) continue;
    if (line.empty() || line[0] != ' ') break;
    std::istringstream words(line);
    std::string name;
    words >> name;
    out.insert(name);
  }
  return out;
}

TEST(Help, EverySubcommandNamesExitCodesAnExampleAndItsGuide) {
  const auto subcommands = listed_subcommands();
  ASSERT_GE(subcommands.size(), 9u);
  for (const auto& sub : subcommands) {
    const Ran ran = run_binary({sub, "--help"});
    EXPECT_EQ(ran.exit_code, 0) << sub << ":\n" << ran.output;
    for (const char* needed : {"Exit codes", "Example: zolmandrive " , "docs/"})
      EXPECT_NE(ran.output.find(needed), std::string::npos) << sub << " lacks \"" << needed << "\":\n" << ran.output;
    EXPECT_NE(ran.output.find("Example: zolmandrive " + sub), std::string::npos) << sub << "'s example is of another command";
  }
}

TEST(Help, OptionsShowTheirDefaults) {
  struct Case {
    const char* sub;
    const char* shown;
  };
  const Case cases[] = {{"run", "300"}, {"map", "1600"}, {"play", "1280x720"}, {"autoplay", "--seed"}};
  for (const auto& c : cases) {
    const Ran ran = run_binary({c.sub, "--help"});
    EXPECT_NE(ran.output.find(c.shown), std::string::npos) << c.sub << ":\n" << ran.output;
  }
  const Ran autoplay = run_binary({"autoplay", "--help"});
  EXPECT_NE(autoplay.output.find("=1"), std::string::npos) << "the seed's default:\n" << autoplay.output;
}

TEST(Help, ANameThatIsNoSubcommandHasNoFooter) { EXPECT_TRUE(help_footer("no-such-command").empty()); }

}  // namespace
}  // namespace zd::testing
