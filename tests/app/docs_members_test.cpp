// The guides name every member the formats have, so a designer reading
// them meets no member they do not explain.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/runner_vocabulary.hpp"

namespace zd {
namespace {

const std::filesystem::path kDocs = std::filesystem::path(ZD_TEST_DIR).parent_path() / "docs";

std::string read(const std::string& name) {
  std::ifstream in(kDocs / name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DocsMembers, TheScenarioGuideNamesEveryMemberStepAndCheckOfTheRunner) {
  const std::string doc = read("scenarios.md");
  ASSERT_FALSE(doc.empty());
  const Vocabulary& v = standard_vocabulary();
  for (const auto& n : v.member_names()) EXPECT_NE(doc.find("`" + n + "`"), std::string::npos) << "member " << n;
  for (const auto& n : v.step_names()) EXPECT_NE(doc.find("`" + n + "`"), std::string::npos) << "step " << n;
  for (const auto& n : v.check_names()) EXPECT_NE(doc.find("`" + n + "`"), std::string::npos) << "check " << n;
}

TEST(DocsMembers, TheSceneGuideNamesEveryMemberOfTheGameFolderAndSceneFiles) {
  const std::string doc = read("scenes.md");
  ASSERT_FALSE(doc.empty());
  const char* members[] = {
      // build.json
      "scenes", "first", "deployment",
      // a scene file
      "objects", "prefabs", "materials", "sky",
      // an object
      "id", "name", "tag", "layer", "active", "position", "rotation", "scale", "rect", "button", "text", "input",
      "slider", "sprite", "renderer", "collider", "body", "audio", "video", "animation", "mover", "light", "camera",
      "components", "children",
      // a component, bindings, values
      "type", "enabled", "fields", "onClick", "load", "activate", "deactivate", "ref", "prefab", "material"};
  // Named as a member (`name`) or shown in a JSON form ("name": ...).
  for (const char* m : members)
    EXPECT_TRUE(doc.find(std::string("`") + m + "`") != std::string::npos ||
                doc.find(std::string("\"") + m + "\":") != std::string::npos)
        << m;
}

}  // namespace
}  // namespace zd
