// The limits on names that game data and scenario files may hold.
#include <gtest/gtest.h>

#include "engine/data_limits.hpp"
#include "engine/game_data.hpp"

namespace zd {
namespace {

TEST(QuotedName, CutsLongNamesAndSaysHowLong) {
  EXPECT_EQ(quoted_name("car"), "\"car\"");
  EXPECT_EQ(quoted_name(std::string(80, 'x')), "\"" + std::string(80, 'x') + "\"");
  EXPECT_EQ(quoted_name(std::string(50'000'000, 'x')), "\"" + std::string(80, 'x') + "…\" (50000000 bytes)");
  // Never in the middle of a character: "é" is two bytes.
  const std::string accents = "a" + std::string("é") + "é";
  EXPECT_EQ(quoted_name(accents, 2), "\"a…\" (5 bytes)");
}

TEST(DataName, RefusesNamesThatLeaveTheirFolder) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"maine menu", true},   {"lucky wheel", true}, {"level1", true},     {"..x", true},
      {"x..", true},          {"", false},           {".", false},         {"..", false},
      {"../x", false},        {"../../etc/passwd", false}, {"/etc/passwd", false}, {"a/b", false},
      {"a\\b", false},        {std::string("a\0b", 3), false}, {std::string(200, 'n'), true},
      {std::string(201, 'n'), false},
  };
  for (const auto& [name, usable] : cases) EXPECT_EQ(!data_name_problem(name), usable) << name;
}

}  // namespace
}  // namespace zd
