#include "app/json_format.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/fmt_command.hpp"

namespace zd {
namespace {

namespace fs = std::filesystem;
using OJson = nlohmann::ordered_json;

std::string fmt(const std::string& text) {
  const auto doc = OJson::parse(text);
  return format_json(doc, json_file_kind(doc));
}

// Values compare without regard to member order.
bool same_values(const std::string& a, const std::string& b) {
  return nlohmann::json::parse(a) == nlohmann::json::parse(b);
}

TEST(JsonFormat, KindsAreTakenFromTheMembers) {
  struct Case {
    const char* text;
    JsonFileKind kind;
  } cases[] = {
      {R"({"objects": []})", JsonFileKind::Scene},
      {R"({"name": "x", "steps": []})", JsonFileKind::Scenario},
      {R"({"scenes": ["a"], "first": "a"})", JsonFileKind::Build},
      {R"({"name": "car", "collider": {}})", JsonFileKind::Prefab},
      {R"([1, 2])", JsonFileKind::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(json_file_kind(OJson::parse(c.text)), c.kind) << c.text;
}

TEST(JsonFormat, SceneObjectsTakeTheFixedMemberOrderAndAreSpreadOut) {
  const std::string out = fmt(
      R"({"sky": "s", "objects": [{"children": [], "components": [{"fields": {"a": 1}, "type": "T"}],
          "position": [1, 2, 3], "name": "n", "id": "i"}]})");
  EXPECT_EQ(out,
            "{\n"
            "  \"objects\": [\n"
            "    {\n"
            "      \"id\": \"i\",\n"
            "      \"name\": \"n\",\n"
            "      \"position\": [1, 2, 3],\n"
            "      \"components\": [{\"type\": \"T\", \"fields\": {\"a\": 1}}],\n"
            "      \"children\": []\n"
            "    }\n"
            "  ],\n"
            "  \"sky\": \"s\"\n"
            "}\n");
}

TEST(JsonFormat, ScenarioMembersKeepTheirOrderBecauseChecksReportInFileOrder) {
  const std::string out = fmt(R"({"steps": [{"expect": {"text": {"b": "1"}, "active": {"a": true}}}], "name": "z"})");
  EXPECT_LT(out.find("\"steps\""), out.find("\"name\""));
  EXPECT_LT(out.find("\"text\""), out.find("\"active\""));
  // One step a line, however short the list.
  EXPECT_NE(out.find("  \"steps\": [\n    {\"expect\": {\"text\": {\"b\": \"1\"}, \"active\": {\"a\": true}}}\n  ],"),
            std::string::npos)
      << out;
}

TEST(JsonFormat, ValuesThatDoNotFitSpreadAndLongNumberListsFillTheirLines) {
  OJson samples = OJson::array();
  for (int i = 0; i < 64; ++i) samples.push_back(0.125 * i);
  OJson doc = {{"name", "spectrum"}, {"steps", {{{"spectrum", {{"target", "viz"}, {"samples", samples}}}}}}};
  const std::string out = format_json(doc, JsonFileKind::Scenario);
  std::istringstream lines(out);
  size_t count = 0;
  for (std::string line; std::getline(lines, line); ++count) EXPECT_LE(line.size(), 100u) << line;
  EXPECT_LT(count, 20u) << "64 numbers should share lines:\n" << out;
  EXPECT_TRUE(same_values(out, doc.dump()));
}

TEST(JsonFormat, FormattingIsStableAndKeepsEveryValue) {
  const std::string text =
      R"({"objects": [{"name": "a", "rotation": [0, 90.5, -0.5499999999999999], "text": "سلام \"x\"",
          "components": [{"type": "T", "fields": {"list": [[0, 1, 1, 1, 1], [1, 0, 0, 0, 1]], "big": 2147483647}}]}],
          "materials": {"m": {"color": [1, 0.5, 0, 1]}}})";
  const std::string once = fmt(text);
  EXPECT_EQ(fmt(once), once);
  EXPECT_TRUE(same_values(once, R"({"objects": [{"name": "a", "text": "سلام \"x\"",
      "rotation": [0, 90.5, -0.5499999999999999],
      "components": [{"type": "T", "fields": {"list": [[0, 1, 1, 1, 1], [1, 0, 0, 0, 1]], "big": 2147483647}}]}],
      "materials": {"m": {"color": [1, 0.5, 0, 1]}}})")) << once;
  EXPECT_NE(once.find("سلام"), std::string::npos) << "text stays readable UTF-8";
}

class FmtCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zd-fmt-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scenes");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void write(const fs::path& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }
  std::string read(const fs::path& rel) {
    std::ifstream in(dir_ / rel);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int run(bool check) {
    out_.str("");
    err_.str("");
    return fmt_command({dir_}, check, out_, err_);
  }
  fs::path dir_;
  std::ostringstream out_, err_;
};

TEST_F(FmtCommand, CheckNamesFilesWithoutWritingThenFormattingMakesThemPass) {
  const std::string messy = R"({"objects":[{"name":"a"}]})";
  write("scenes/a.json", messy);
  write("scenes/b.json", fmt(R"({"objects": []})"));
  EXPECT_EQ(run(true), 1);
  EXPECT_NE(out_.str().find("would reformat " + (dir_ / "scenes/a.json").string()), std::string::npos) << out_.str();
  EXPECT_EQ(out_.str().find("b.json"), std::string::npos);
  EXPECT_EQ(read("scenes/a.json"), messy);
  EXPECT_EQ(run(false), 0);
  EXPECT_EQ(run(true), 0) << out_.str();
}

TEST_F(FmtCommand, UnreadableFilesAreNamedAndTheOthersStillFormatted) {
  std::string deep(300, '[');
  deep += std::string(300, ']');
  write("scenes/deep.json", "{\"objects\": " + deep + "}");
  write("scenes/broken.json", "{\"objects\": [");
  write("scenes/good.json", R"({"objects":[]})");
  EXPECT_EQ(run(false), 2);
  EXPECT_NE(err_.str().find("deep.json: values nested more than 256 deep"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("broken.json"), std::string::npos) << err_.str();
  EXPECT_EQ(read("scenes/good.json"), "{\n  \"objects\": []\n}\n");
}

}  // namespace
}  // namespace zd
