// A player's click reaches a button only on an active object with an
// interactable button; otherwise it says which object or flag stood in the way.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// The name differs from the id, so the expected messages below also prove that objects are
// reported by id. Members in extra replace those set here when the keys match.
Json object(const std::string& id, Json extra = Json::object()) {
  Json o = {{"id", id}, {"name", id + "-name"}};
  o.update(extra);
  return o;
}

class ClickTest : public ::testing::Test {
 protected:
  ClickTest() {
    game.add_scene("menu", {{"objects",
                             {object("screen", {{"active", false},
                                                {"children", {object("panel", {{"children", {object("garage", {{"button", Json::object()}})}}})}}}),
                              object("buy", {{"button", {{"interactable", false}}}}),
                              object("off", {{"active", false}, {"button", Json::object()}}),
                              object("label", {{"text", "hi"}}),
                              object("play", {{"button", Json::object()}})}}});
    game.add_scene("next", {{"objects", {object("only")}}});
    engine = std::make_unique<Engine>(types, game.data(), testing::test_parts());
    EXPECT_FALSE(engine->load_scene_now("menu"));
    // Four buttons get a listener that records their id, including the three whose clicks must be
    // ignored; "label" is left out because it has no button part to attach to.
    for (const char* id : {"garage", "buy", "off", "play"})
      at(id).part<Button>()->onClick.add({nullptr, id}, [this, id] { clicked.push_back(id); });
  }
  // Looks the id up in the current scene context on every call, so it follows a scene change,
  // whereas a stored SceneObject does not.
  SceneObject at(const std::string& id) { return engine->scene_context()->ids.at(id); }

  TypeRegistry types;
  testing::TestGame game;
  std::unique_ptr<Engine> engine;
  std::vector<std::string> clicked;
};

TEST_F(ClickTest, IgnoredClicksRunNothingAndSayWhy) {
  struct Case {
    std::string id, ignored;
  };
  // "garage" is itself switched on, as is its parent "panel"; the message has to look two levels
  // up to find "screen".
  const std::vector<Case> cases = {
      {"garage", "garage is inactive (parent screen)"},
      {"buy", "buy is not interactable"},
      {"off", "off is inactive"},
      {"label", "label has no button"},
  };
  for (const auto& c : cases) {
    const ClickResult r = engine->click(at(c.id));
    EXPECT_FALSE(r.delivered) << c.id;
    EXPECT_EQ(r.ignored, c.ignored) << c.id;
  }
  EXPECT_TRUE(clicked.empty());
}

TEST_F(ClickTest, NamesTheNearestSwitchedOffAncestor) {
  // With "screen" on and "panel" off, the blame moves to the direct parent. Switching "panel" back
  // on then lets the same button deliver.
  at("screen").set_active(true);
  at("panel").set_active(false);
  EXPECT_EQ(engine->click(at("garage")).ignored, "garage is inactive (parent panel)");
  at("panel").set_active(true);
  EXPECT_TRUE(engine->click(at("garage")).delivered);
  EXPECT_EQ(clicked, std::vector<std::string>{"garage"});
}

TEST_F(ClickTest, DeliveredClickEndsTheStep) {
  const SceneObject play = at("play");
  const SceneObject label = at("label");
  // The handle is captured by value. Removal waits for the end of the step, and click ends that
  // step itself, so no end_step call is needed before label is checked.
  play.part<Button>()->onClick.add({nullptr, "remove"}, [label] { label.remove(); });
  const ClickResult r = engine->click(play);
  EXPECT_TRUE(r.delivered);
  EXPECT_TRUE(r.ignored.empty());
  EXPECT_EQ(clicked, std::vector<std::string>{"play"});
  EXPECT_FALSE(label.valid()) << "removals happen at the end of the click's step";

  // The earlier listeners stay attached and run again on this click. The load also takes effect by
  // the time click returns.
  play.part<Button>()->onClick.add({nullptr, "load"}, [this] { engine->services().scenes().load("next"); });
  EXPECT_TRUE(engine->click(play).delivered);
  EXPECT_EQ(engine->scene_name(), "next");
}

TEST_F(ClickTest, StaleHandleIsIgnored) {
  const SceneObject play = at("play");
  play.remove();
  // remove alone leaves the object in place until the step ends; after this call the copy held in
  // play is stale, which is what click must notice.
  engine->end_step();
  const ClickResult r = engine->click(play);
  EXPECT_FALSE(r.delivered);
  EXPECT_EQ(r.ignored, "the object is no longer in the scene");
  EXPECT_TRUE(clicked.empty());
}

}  // namespace
}  // namespace zd
