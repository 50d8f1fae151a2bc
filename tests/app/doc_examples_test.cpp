// Every JSON example in docs/ is meant to be copied: scene examples must
// load and scenario examples must pass, or the docs teach a mistake. A block
// fenced as ```json fragment is a piece of a file and is only parsed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const fs::path kRoot = fs::path(ZD_TEST_DIR).parent_path();

struct Example {
  fs::path doc;
  int line = 0;
  bool fragment = false;
  std::string text;
};

std::vector<Example> examples() {
  std::vector<Example> out;
  std::vector<fs::path> docs;
  for (const auto& e : fs::directory_iterator(kRoot / "docs"))
    if (e.path().extension() == ".md") docs.push_back(e.path());
  std::sort(docs.begin(), docs.end());
  for (const auto& doc : docs) {
    std::ifstream in(doc);
    std::string line;
    int n = 0;
    Example* open = nullptr;
    while (std::getline(in, line)) {
      ++n;
      if (!open && line.rfind("```json", 0) == 0) {
        out.push_back({doc, n, line.find("fragment") != std::string::npos, ""});
        open = &out.back();
      } else if (open && line.rfind("```", 0) == 0) {
        open = nullptr;
      } else if (open) {
        open->text += line + "\n";
      }
    }
  }
  return out;
}

int run(const std::string& command) {
  const int status = std::system((command + " > /dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

TEST(DocExamples, EveryJsonExampleInDocsIsValidAndTheWholeOnesRun) {
  const auto all = examples();
  ASSERT_FALSE(all.empty()) << "docs/ should show JSON examples";
  const fs::path tmp = fs::temp_directory_path() / ("zd-doc-examples-" + std::to_string(::getpid()));
  size_t ran = 0;
  for (const auto& ex : all) {
    const std::string where = ex.doc.filename().string() + ":" + std::to_string(ex.line);
    Json doc;
    try {
      doc = Json::parse(ex.text);
    } catch (const std::exception& e) {
      ADD_FAILURE() << where << ": not JSON: " << e.what();
      continue;
    }
    if (ex.fragment) continue;
    fs::remove_all(tmp);
    fs::create_directories(tmp / "scenes");
    if (doc.contains("steps")) {
      // A scenario plays against the game itself.
      std::ofstream(tmp / "example.json") << ex.text;
      EXPECT_EQ(run(std::string(ZD_BINARY) + " scenario " + quoted(tmp / "example.json") + " --game " +
                    quoted(kRoot / "game")),
                0)
          << where << ": the scenario example does not pass";
      EXPECT_EQ(run(std::string(ZD_BINARY) + " check --scenarios " + quoted(tmp / "example.json") + " --game " +
                    quoted(kRoot / "game")),
                0)
          << where << ": the scenario example has problems `check --scenarios` finds";
      ++ran;
    } else if (doc.contains("objects")) {
      std::ofstream(tmp / "scenes" / "example.json") << ex.text;
      std::ofstream(tmp / "build.json") << R"({"scenes": ["example"], "first": "example"})";
      EXPECT_EQ(run(std::string(ZD_BINARY) + " check --game " + quoted(tmp)), 0)
          << where << ": the scene example does not load";
      ++ran;
    } else {
      ADD_FAILURE() << where << ": neither a scene nor a scenario; fence it as ```json fragment";
    }
  }
  fs::remove_all(tmp);
  EXPECT_GT(ran, 0u);
}

}  // namespace
