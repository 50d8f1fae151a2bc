// `play --watch`'s decision, without a window: which files a scene is made
// of, when they count as changed, and what a reload does with a good and a
// broken edit.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/scene_watch.hpp"
#include "engine/headless_kit.hpp"
#include "support/scratch.hpp"

namespace zd {
namespace {

using testing::Scratch;

class SceneWatch : public ::testing::Test {
 protected:
  // Lays out a small game in a scratch folder. The garage scene names crate, and crate has lid as
  // a child, so garage depends on two prefab files while naming one. The other scene uses no
  // prefab.
  SceneWatch() {
    dir.write("game/build.json", R"({"scenes": ["menu", "other", "garage"], "first": "menu"})");
    dir.write("game/scenes/menu.json", R"({"objects": [{"name": "a"}]})");
    // Only read for the prefabs it names: a component field would name one so.
    dir.write("game/scenes/garage.json", R"({"objects": [{"name": "spawner", "components": [
      {"type": "Spawner", "fields": {"car": {"prefab": "crate"}}}]}]})");
    dir.write("game/scenes/other.json", R"({"objects": [{"name": "b"}]})");
    dir.write("game/prefabs/crate.json", R"({"name": "crate", "children": [{"prefab": "lid"}]})");
    dir.write("game/prefabs/lid.json", R"({"name": "lid"})");
  }
  // Visits every object the walk offers; once found is true, later objects cannot reset it.
  bool has_object(Engine& e, const std::string& name) {
    bool found = false;
    e.world().for_each_object([&](SceneObject o) { found = found || o.name() == name; });
    return found;
  }
  Scratch dir;
};

TEST_F(SceneWatch, TheSourcesAreTheSceneFileAndEveryPrefabItNamesInTurn) {
  const GameData data = GameData::load(dir / "game");
  auto files = scene_sources(data, "garage");
  // Sorting makes the comparison independent of the order in which the files are gathered; the
  // wanted list is in path order, prefabs before scenes.
  std::sort(files.begin(), files.end());
  const std::vector<std::filesystem::path> want = {dir / "game/prefabs/crate.json", dir / "game/prefabs/lid.json",
                                                   dir / "game/scenes/garage.json"};
  EXPECT_EQ(files, want);
  EXPECT_EQ(scene_sources(data, "other"), std::vector<std::filesystem::path>{dir / "game/scenes/other.json"});
  // An unknown scene gives an empty list, not an error.
  EXPECT_TRUE(scene_sources(data, "nowhere").empty());
}

TEST_F(SceneWatch, AChangeIsSeenOnceAndAFileThatGoesCountsToo) {
  FileWatch w;
  // The files as they are at this call are the baseline, so the first question below answers no.
  w.watch({dir / "game/prefabs/lid.json", dir / "game/scenes/other.json"});
  EXPECT_FALSE(w.changed());
  dir.write("game/prefabs/lid.json", R"({"name": "lid", "tag": "Top"})");
  EXPECT_TRUE(w.changed());
  // Asking also takes the new state as the baseline, so one edit answers yes once. The same holds
  // for a removal, and a file that comes back is a change again.
  EXPECT_FALSE(w.changed());
  std::filesystem::remove(dir / "game/scenes/other.json");
  EXPECT_TRUE(w.changed());
  EXPECT_FALSE(w.changed());
  dir.write("game/scenes/other.json", R"({"objects": []})");
  EXPECT_TRUE(w.changed());
}

TEST_F(SceneWatch, AGoodEditReloadsABrokenOneKeepsTheOldSceneAndIsSaidOnce) {
  // Loaded before the edits, so an object added later can appear only if the reload reads the
  // scene file again.
  const GameData data = GameData::load(dir / "game");
  TypeRegistry types;
  HeadlessSetup setup;
  setup.seed = 1;
  Engine engine(types, data, headless_parts(setup));
  // A false result means the scene loaded.
  ASSERT_FALSE(engine.load_scene_now("other"));
  SceneReloader r(1.0);
  EXPECT_FALSE(r.poll(engine, 0.0));  // the first look is the baseline
  dir.write("game/scenes/other.json", R"({"objects": [{"name": "b"}, {"name": "added"}]})");
  // The edit is held back, not lost: 0.5 is less than the 1.0 interval since the first look, and
  // the poll at 1.0 reports it.
  EXPECT_FALSE(r.poll(engine, 0.5)) << "looked again within the second";
  const auto said = r.poll(engine, 1.0);
  ASSERT_TRUE(said);
  EXPECT_EQ(*said, "reloaded other");
  EXPECT_TRUE(has_object(engine, "added"));

  // The closing bracket and brace are left out, so this is not valid JSON.
  dir.write("game/scenes/other.json", R"({"objects": [{"name": "b"}, {"name": "added"})");
  const auto broken = r.poll(engine, 2.0);
  ASSERT_TRUE(broken);
  EXPECT_NE(broken->find("does not load, the old scene stays"), std::string::npos) << *broken;
  EXPECT_NE(broken->find("other.json"), std::string::npos) << *broken;
  EXPECT_EQ(engine.scene_name(), "other");
  // "added" came from the last good edit, which shows that the scene kept is the reloaded one and
  // not the first.
  EXPECT_TRUE(has_object(engine, "added"));
  EXPECT_FALSE(r.poll(engine, 3.0)) << "the same broken file is not reported every second";

  // A scene the game moved to is watched from as it is then.
  ASSERT_FALSE(engine.load_scene_now("menu"));
  // The first look after a change of scene only sets a new baseline, now for the files of menu.
  EXPECT_FALSE(r.poll(engine, 4.0));
  dir.write("game/scenes/other.json", R"({"objects": []})");
  EXPECT_FALSE(r.poll(engine, 5.0)) << "a scene no longer shown is not reloaded";
  dir.write("game/scenes/menu.json", R"({"objects": [{"name": "a"}, {"name": "menu-added"}]})");
  const auto menu = r.poll(engine, 6.0);
  ASSERT_TRUE(menu);
  EXPECT_EQ(*menu, "reloaded menu");
  EXPECT_TRUE(has_object(engine, "menu-added"));
}

}  // namespace
}  // namespace zd
