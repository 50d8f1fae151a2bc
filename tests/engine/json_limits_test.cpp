// Hostile JSON text: deep nesting and numbers beyond a double end in one
// error that names the source, never in a crash; a data path that names a
// pipe or a device is refused before it is opened (a pipe would block).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "engine/json_limits.hpp"
#include "support/scratch.hpp"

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

TEST(JsonLimits, OnlyRegularFilesAreReadAsData) {
  testing::Scratch dir;
  const auto fifo = dir / "scene.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::filesystem::path path;
    std::string message;
  };
  std::vector<Case> cases{{fifo, "is not a regular file"}, {dir.path(), "is a folder"},
                          {dir / "missing.json", "cannot be read"}};
  // A node the test makes itself, like the null device: as root in CI this
  // works; elsewhere the case is left out.
  const auto node = dir / "node.json";
  if (::mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) cases.push_back({node, "is not a regular file"});
  for (const auto& c : cases) {
    try {
      (void)read_text_file(c.path);
      ADD_FAILURE() << c.path << " was read";
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.path.string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(read_text_file(dir.write("ok.json", "{}")), "{}");
}

}  // namespace
}  // namespace zd
