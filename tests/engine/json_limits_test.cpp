// Hostile JSON text: deep nesting and numbers beyond a double end in one
// error that names the source, never in a crash.
#include <gtest/gtest.h>

#include "engine/json_limits.hpp"

namespace zd {
namespace {

std::string nested(int depth, char open, char close) {
  return std::string(depth, open) + std::string(depth, close);
}

TEST(JsonLimits, RefusedTextNamesTheSourceAndTheProblem) {
  struct Case {
    const char* what;
    std::string text;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"arrays 100,000 deep", nested(100'000, '[', ']'), "nested deeper than 256 levels"},
      {"objects inside arrays", "[" + std::string(300, '[') + "{\"a\":1}" + std::string(300, ']') + "]",
       "nested deeper than 256 levels"},
      {"one level too deep", nested(257, '[', ']'), "nested deeper than 256 levels"},
      {"number overflow", R"({"steps":[],"name":1e400})", "out of range"},
      {"negative overflow", "[-1e999]", "out of range"},
      {"syntax", R"({"a": })", "not valid JSON"},
      {"empty", "", "not valid JSON"},
  };
  for (const auto& c : cases) {
    try {
      parse_json_bounded(c.text, "where/it.json");
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const LoadError& e) {
      const std::string m = e.what();
      EXPECT_EQ(m.rfind("where/it.json: ", 0), 0u) << c.what << ": " << m;
      EXPECT_NE(m.find(c.expected), std::string::npos) << c.what << ": " << m;
    }
    EXPECT_THROW(parse_ordered_json_bounded(c.text, "o.json"), LoadError) << c.what;
  }
}

TEST(JsonLimits, TextWithinTheLimitsReadsAsWritten) {
  const Json deep = parse_json_bounded(nested(256, '[', ']'), "x");
  EXPECT_TRUE(deep.is_array());
  const Json j = parse_json_bounded(R"({"b": [1, 2.5, "t"], "a": {"c": null}, "big": 1.7e308})", "x");
  EXPECT_EQ(j["b"][1], 2.5);
  EXPECT_EQ(j["a"]["c"], nullptr);
  EXPECT_DOUBLE_EQ(j["big"].get<double>(), 1.7e308);
  const OrderedJson o = parse_ordered_json_bounded(R"({"z": 1, "a": 2, "m": 3})", "x");
  std::string keys;
  for (auto it = o.begin(); it != o.end(); ++it) keys += it.key();
  EXPECT_EQ(keys, "zam");
  EXPECT_EQ(parse_json_bounded(R"({"x": [1, 2]})", "x", 2)["x"][1], 2);
  EXPECT_THROW(parse_json_bounded(R"({"x": [[1]]})", "x", 2), LoadError);
}

}  // namespace
}  // namespace zd
