// The order of a menu button's effects around its click sound, seen from the
// audio output at the moment the sound starts: the garage's shop buttons show
// the loading overlay before the sound, its back button after it, and quit
// comes after the sound. A scenario sees only the end of the click.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "flow/register.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// The id doubles as the name, so refs and lookups in ids use the same string.
Json object(const std::string& id, Json extra = Json::object()) {
  Json o = {{"id", id}, {"name", id}};
  o.update(extra);
  return o;
}

Json ref(const std::string& id) { return {{"ref", id}}; }

// What the game looked like when the sound started.
class SnapshotOutput final : public AudioOutput {
 public:
  // Keeps a reference to the engine, which must therefore outlive this output.
  SnapshotOutput(SceneObject loading, const Engine& engine) : loading_(loading), engine_(engine) {}
  // Called from within the click, so it records the state between the effects before the sound and
  // those after it. Nothing is actually played.
  void play(AudioSource&) override { snapshots.push_back({loading_.active_self(), engine_.quit_requested()}); }
  struct Snapshot {
    bool loading_shown;
    bool quit;
  };
  std::vector<Snapshot> snapshots;

 private:
  SceneObject loading_;
  const Engine& engine_;
};

// Both menu components sit on one host and share the loading overlay and the click source, so a
// single output on that source sees the sounds of all five buttons.
Json menu_scene() {
  return {{"objects",
           {object("host", {{"components",
                             {{{"type", "garagemenu"},
                               {"fields",
                                {{"shope", ref("shop1")}, {"shope2", ref("shop2")}, {"shope3", ref("shop3")},
                                 {"back", ref("back")}, {"loading", ref("loading")}, {"click", ref("click")}}}},
                              {{"type", "mainemenu"},
                               {"fields", {{"exit", ref("quit")}, {"loading", ref("loading")}, {"click", ref("click")}}}}}}}),
            object("shop1", {{"button", Json::object()}}), object("shop2", {{"button", Json::object()}}),
            object("shop3", {{"button", Json::object()}}), object("back", {{"button", Json::object()}}),
            object("quit", {{"button", Json::object()}}), object("loading", {{"active", false}}),
            object("click", {{"audio", {{"clip", "click"}, {"length", 0.1}}}})}}};
}

// Holds the overlay's state twice, at the sound and after the click; a difference between the two
// means that the overlay was shown after the sound.
struct SoundCase {
  const char* button;
  bool loading_shown_at_sound;
  bool loading_shown_after;
  std::optional<std::string> loads;  // nothing: no scene load
  bool quits;
};

class MenuSoundOrder : public ::testing::TestWithParam<SoundCase> {};

TEST_P(MenuSoundOrder, EffectsComeInTheirOrderAroundTheSound) {
  const SoundCase& c = GetParam();
  SCOPED_TRACE(c.button);
  TypeRegistry types;
  register_flow(types);
  testing::TestGame game;
  game.add_scene("menus", menu_scene());
  Engine engine(types, game.data(), testing::test_parts());
  ASSERT_FALSE(engine.load_scene_now("menus"));
  // The handlers are attached at start, so a frame has to run before the click.
  engine.run_frame();
  const auto& ids = engine.scene_context()->ids;
  SnapshotOutput output(ids.at("loading"), engine);
  ids.at("click").part<AudioSource>()->output = &output;

  ids.at(c.button).part<Button>()->invoke_click();

  // Must stop on failure, because the next lines read the first snapshot.
  ASSERT_EQ(output.snapshots.size(), 1u) << "one click sound per click";
  EXPECT_EQ(output.snapshots[0].loading_shown, c.loading_shown_at_sound);
  // Holds for the quit button as well. As the request is set once the click is over, it can only
  // have come after the sound.
  EXPECT_FALSE(output.snapshots[0].quit);
  EXPECT_EQ(ids.at("loading").active_self(), c.loading_shown_after);
  EXPECT_EQ(engine.quit_requested(), c.quits);
  // The click only queues a load, so the menu scene and its objects are still there to be checked.
  const auto requests = engine.take_load_requests();
  if (c.loads) {
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].name, *c.loads);
  } else {
    EXPECT_TRUE(requests.empty());
  }
}

// The shop buttons have the overlay at the sound already, back has it only afterwards, and quit
// leaves it hidden and loads nothing. The scene names are compared exactly, so their spelling must
// match what the menus request.
INSTANTIATE_TEST_SUITE_P(Buttons, MenuSoundOrder,
                         ::testing::Values(SoundCase{"shop1", true, true, "shope", false},
                                           SoundCase{"shop2", true, true, "shope", false},
                                           SoundCase{"shop3", true, true, "shope", false},
                                           SoundCase{"back", false, true, "maine menu", false},
                                           SoundCase{"quit", false, false, std::nullopt, true}),
                         [](const ::testing::TestParamInfo<SoundCase>& info) {
                           // Names each case after its button. GoogleTest needs these names to be
                           // unique and made of letters, digits or underscores.
                           return std::string(info.param.button);
                         });

}  // namespace
}  // namespace zd
