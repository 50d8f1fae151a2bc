// The shop's video addresses are scene data and deployment configuration at
// once; the two copies must not drift apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace zd {
namespace {

using Json = nlohmann::json;

const std::filesystem::path kGame = std::filesystem::path(ZD_TEST_DIR) / ".." / "game";

Json read(const std::filesystem::path& p) {
  std::ifstream in(p);
  return Json::parse(in);
}

// Every URLVideoPlayer's address list in the scene, in scene order.
void collect_players(const Json& objects, std::vector<Json>& into) {
  for (const Json& o : objects) {
    for (const Json& c : o.value("components", Json::array()))
      if (c.value("type", "") == "URLVideoPlayer") into.push_back(c.at("fields").value("videoURLs", Json::array()));
    collect_players(o.value("children", Json::array()), into);
  }
}

TEST(ShopVideoAddresses, MirrorTheDeploymentConfiguration) {
  const Json deployed = read(kGame / "build.json").at("deployment").at("video_urls");
  ASSERT_TRUE(deployed.is_array());
  ASSERT_FALSE(deployed.empty());

  std::vector<Json> players;
  collect_players(read(kGame / "scenes" / "shope.json").at("objects"), players);
  ASSERT_EQ(players.size(), 1u) << "the shop has one video screen";
  EXPECT_EQ(players[0], deployed);
}

}  // namespace
}  // namespace zd
