/*
 * Checks the text that describes component types, using a registry filled with the application's
 * own components. The output tests go through run, which joins normal and error output into one
 * string and leaves the exit code in code_, so code_ has a meaning only after a run. One test
 * skips the command and reads the registry itself.
 */
#include "app/types_command.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "app/components.hpp"

namespace zd {
namespace {

class TypesCommand : public ::testing::Test {
 protected:
  TypesCommand() { register_all_components(types_); }
  // An empty name is passed on as no name at all, which together with markdown gives the whole
  // reference page.
  std::string run(const std::string& name, bool markdown = false) {
    std::ostringstream out, err;
    code_ = types_command(types_, name.empty() ? std::nullopt : std::optional<std::string>(name), markdown, out, err);
    return out.str() + err.str();
  }
  TypeRegistry types_;
  // Starts at a value no test expects, so a missing run cannot pass for success.
  int code_ = -1;
};

// Wanted text that ends in a newline also fixes the end of the line: IsSpinning must show no
// default.
TEST_F(TypesCommand, FieldsShowHowSceneDataWritesThemWithTheirDefaults) {
  struct Case {
    const char* type;
    const char* line;
  } cases[] = {
      {"LuckyWheel", "  field coinRewards (list of integer) = [1000, 0, 200, 500, 300, 0, 100, 300]"},
      {"LuckyWheel", "  field spinButton (object's button) = unset"},
      {"LuckyWheel", "  field IsSpinning (boolean, read-only property)\n"},
      {"LuckyWheel", "  op GiveReward(1 argument) [scenario calls only]"},
      {"timer", "  field timeLeft (float) = 3: remaining count-down time"},
      {"timergame", "  field startText (object's text) = unset: shows the remaining time"},
      {"coin", "  field coinnot (template object) = unset: the pick-up notice"},
      {"createCar", "  field Cars (list of template object) = []"},
  };
  for (const auto& c : cases) {
    const std::string out = run(c.type);
    EXPECT_EQ(code_, 0);
    EXPECT_NE(out.find(c.line), std::string::npos) << "wanted \"" << c.line << "\" in:\n" << out;
  }
}

TEST_F(TypesCommand, FloatsReadAsSceneDataWritesThem) {
  const std::string out = run("SimpleRpgCamera");
  // Widened to double, the 32-bit 0.15 would print as about 0.150000006; the newline rules out
  // such extra digits.
  EXPECT_NE(out.find("field collisionAlpha (float) = 0.15\n"), std::string::npos) << "32-bit floats print in their shortest form:\n" << out;
}

// The reference is only as good as what each type says of itself.
TEST_F(TypesCommand, EveryTypeSaysWhatItIsFor) {
  for (const auto& [name, info] : types_.all()) EXPECT_FALSE(info.summary.empty()) << name << " has no summary";
}

// One letter short of LuckyWheel: a prefix is not accepted as a match.
TEST_F(TypesCommand, AnUnknownNameIsAnError) {
  const std::string out = run("LuckyWhee");
  EXPECT_EQ(code_, 2);
  EXPECT_NE(out.find("no component type named \"LuckyWhee\""), std::string::npos) << out;
}

TEST_F(TypesCommand, TheReferencePageHasEveryTypeAsASection) {
  const std::string page = run("", true);
  for (const auto& [name, info] : types_.all())
    EXPECT_NE(page.find("\n### " + name + "\n"), std::string::npos) << name;
  EXPECT_NE(page.find("| `coinRewards` | list of integer | `[1000, 0, 200, 500, 300, 0, 100, 300]` |"), std::string::npos);
}

}  // namespace
}  // namespace zd
