// A handle names one object of one world. Once that object is removed, or its
// world is gone, the handle reads as missing through every accessor, even when
// a new object has taken its slot.
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// Each accessor of a handle, and whether it answers as for a missing object.
struct Accessor {
  const char* name;
  // True means the object looks missing. An entry that joins two reads with && is true only if
  // both look missing, so one real answer is enough to make it false.
  std::function<bool(const SceneObject&)> reads_missing;
};

// The table is built on the first call and shared by both expect helpers. Missing defaults are not
// all zero: scale reads as 1, 1, 1 and rotation as w equal to 1. An accessor added here also needs
// a non-default value in busy_object and on the new occupant in the slot reuse test, or
// expect_present fails.
const std::vector<Accessor>& accessors() {
  static const std::vector<Accessor> all = {
      {"valid", [](const SceneObject& o) { return !o.valid() && !o; }},
      {"name", [](const SceneObject& o) { return o.name().empty(); }},
      {"tag", [](const SceneObject& o) { return o.tag().empty() && !o.compare_tag("Busy"); }},
      {"layer", [](const SceneObject& o) { return o.layer() == 0; }},
      {"active_self", [](const SceneObject& o) { return !o.active_self(); }},
      {"active_in_hierarchy", [](const SceneObject& o) { return !o.active_in_hierarchy(); }},
      {"position", [](const SceneObject& o) { return o.position() == Vec3{}; }},
      {"local_position", [](const SceneObject& o) { return o.local_position() == Vec3{}; }},
      {"local_scale", [](const SceneObject& o) { return o.local_scale() == (Vec3{1, 1, 1}); }},
      {"rotation", [](const SceneObject& o) { return o.rotation().w == 1 && o.local_rotation().w == 1; }},
      {"parent", [](const SceneObject& o) { return !o.parent(); }},
      {"children", [](const SceneObject& o) { return o.children().empty(); }},
      {"components", [](const SceneObject& o) { return o.components().empty(); }},
      {"rect", [](const SceneObject& o) { return !o.part<Rect>(); }},
      {"button", [](const SceneObject& o) { return !o.part<Button>(); }},
      {"text", [](const SceneObject& o) { return !o.part<TextLabel>(); }},
      {"input", [](const SceneObject& o) { return !o.part<InputField>(); }},
      {"slider", [](const SceneObject& o) { return !o.part<Slider>(); }},
      {"sprite", [](const SceneObject& o) { return !o.part<Sprite>(); }},
      {"renderer", [](const SceneObject& o) { return !o.part<Renderer>(); }},
      {"audio", [](const SceneObject& o) { return !o.part<AudioSource>(); }},
      {"collider", [](const SceneObject& o) { return !o.part<Collider>(); }},
      {"body", [](const SceneObject& o) { return !o.part<Body>(); }},
      {"camera", [](const SceneObject& o) { return !o.part<CameraPart>(); }},
      {"mover", [](const SceneObject& o) { return !o.part<MoverPart>(); }},
      {"light", [](const SceneObject& o) { return !o.part<LightPart>(); }},
      {"animation", [](const SceneObject& o) { return !o.part<AnimationPart>(); }},
      {"video", [](const SceneObject& o) { return !o.part<VideoPart>(); }},
  };
  return all;
}

// Has no behaviour of its own; it is there so that components() returns a non-empty list.
class Marker : public Component {
 public:
  static void describe(TypeBuilder<Marker>&) {}
};

// An object for which every accessor answers something other than the
// missing default.
Json busy_object(const std::string& id) {
  // The values are picked to differ from the missing defaults: layer 4 against 0, scale 2 against
  // 1, and a 90 degree turn, whose w is about 0.707 rather than 1. The child keeps children()
  // non-empty, and its id is derived from the parent's, so "busy" gives "busy-kid".
  return {{"id", id},
          {"name", id},
          {"tag", "Busy"},
          {"layer", 4},
          {"position", {1, 2, 3}},
          {"rotation", {0, 90, 0}},
          {"scale", {2, 2, 2}},
          {"rect", Json::object()},
          {"button", Json::object()},
          {"text", "label"},
          {"input", Json::object()},
          {"slider", Json::object()},
          {"sprite", Json::object()},
          {"renderer", Json::object()},
          {"audio", Json::object()},
          {"collider", Json::object()},
          {"body", Json::object()},
          {"camera", Json::object()},
          {"mover", Json::object()},
          {"light", Json::object()},
          {"animation", Json::object()},
          {"video", Json::object()},
          {"components", {{{"type", "Marker"}}}},
          {"children", {{{"id", id + "-kid"}, {"name", "kid"}, {"text", "t"}}}}};
}

class HandleTest : public ::testing::Test {
 protected:
  HandleTest() {
    types.add<Marker>("Marker");
    // The busy object sits below a holder because a root object would have no parent to report,
    // and the parent accessor would then look missing.
    game.add_scene("main", {{"objects", {{{"id", "holder"}, {"name", "holder"}, {"children", {busy_object("busy")}}}}}});
  }
  // Every engine is built from the same registry and game data, which is what lets two of them
  // give "busy" the same slot and generation. The load is checked with EXPECT because the ASSERT
  // macros cannot be used in a function that returns a value.
  std::unique_ptr<Engine> make_engine() {
    auto e = std::make_unique<Engine>(types, game.data(), testing::test_parts());
    auto err = e->load_scene_now("main");
    EXPECT_FALSE(err) << err->message;
    return e;
  }
  static void expect_missing(const SceneObject& o, const std::string& when) {
    for (const auto& a : accessors()) EXPECT_TRUE(a.reads_missing(o)) << a.name << " " << when;
  }
  static void expect_present(const SceneObject& o, const std::string& when) {
    // Every accessor has to report a real value, not just some. This keeps the missing checks
    // meaningful, since an accessor that always gave its default would pass them unnoticed.
    for (const auto& a : accessors()) EXPECT_FALSE(a.reads_missing(o)) << a.name << " " << when;
  }

  TypeRegistry types;
  testing::TestGame game;
};

TEST_F(HandleTest, RemovedObjectStaysMissingWhenItsSlotIsReused) {
  auto e = make_engine();
  const SceneObject old = e->scene_context()->ids.at("busy");
  expect_present(old, "before removal");
  // Taken while the child still exists, so that the end of the test can check that a handle to a
  // removed child goes missing along with its parent.
  const SceneObject kid = e->scene_context()->ids.at("busy-kid");
  old.remove();
  // The missing checks wait until the step has ended, by which time the removal must be complete.
  e->end_step();
  expect_missing(old, "after removal");

  // The child went with its parent and freed its slot too; the newest free
  // slot is reused first, so take slots until the old one comes back.
  World& w = e->world();
  const SceneObject holder = e->scene_context()->ids.at("holder");
  SceneObject reused;
  // Two tries are enough because the removal freed two slots, the object's and its child's. If the
  // first new object lands in the child's slot, the second should get the wanted one; the loop
  // stops at the first match.
  for (int i = 0; i < 2 && !reused; ++i) {
    SceneObject made = w.create_object("busy", holder);
    if (made.index() == old.index()) reused = made;
  }
  // Has to be an ASSERT, as the record of this handle is dereferenced below.
  ASSERT_TRUE(reused) << "no new object took the removed object's slot";
  // The index is now the same for both handles, so the generation is what tells the old object
  // from the new one.
  EXPECT_NE(reused.generation(), old.generation());
  // Make the new occupant answer non-defaults everywhere, as the old one did.
  ObjectRecord& r = *w.record(reused);
  r.tag = "Busy";
  r.layer = 4;
  r.position = {1, 2, 3};
  r.rotation = Quat::euler({0, 90, 0});
  r.scale = {2, 2, 2};
  r.parts.emplace<Rect>();
  r.parts.emplace<Button>();
  r.parts.emplace<TextLabel>();
  r.parts.emplace<InputField>();
  r.parts.emplace<Slider>();
  r.parts.emplace<Sprite>();
  r.parts.emplace<Renderer>();
  r.parts.emplace<AudioSource>();
  r.parts.emplace<Collider>();
  r.parts.emplace<Body>();
  r.parts.emplace<CameraPart>();
  r.parts.emplace<MoverPart>();
  r.parts.emplace<LightPart>();
  r.parts.emplace<AnimationPart>();
  r.parts.emplace<VideoPart>();
  w.add_component(reused, *types.find("Marker"));
  w.create_object("kid", reused);
  expect_present(reused, "new occupant");
  expect_missing(old, "after reuse");
  EXPECT_FALSE(kid.valid());

  // Changes through the stale handle leave the new occupant alone.
  old.set_position({9, 9, 9});
  old.set_local_scale({5, 5, 5});
  old.set_active(false);
  old.remove();
  // Ends the step before checking, so that a removal wrongly aimed at the new occupant would have
  // taken effect by then.
  e->end_step();
  EXPECT_TRUE(reused.valid());
  EXPECT_EQ(reused.local_position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(reused.local_scale(), (Vec3{2, 2, 2}));
  EXPECT_TRUE(reused.active_self());
}

TEST_F(HandleTest, HandleOfAGoneEngineReadsMissing) {
  auto first = make_engine();
  const SceneObject old = first->scene_context()->ids.at("busy");
  expect_present(old, "while its engine runs");
  first.reset();
  expect_missing(old, "after its engine is gone");
  // There is no world left to inspect, so these two calls pass simply by returning without a
  // crash.
  old.set_position({1, 1, 1});
  old.remove();

  // A restart makes a new engine with the same scene: the same slot and
  // generation now name an object of the new world, which the old handle
  // must not reach.
  auto second = make_engine();
  const SceneObject now = second->scene_context()->ids.at("busy");
  // Both numbers must match for the rest to prove anything. If either differed, the old handle
  // would read missing for the ordinary reason, and not because it belongs to another world.
  ASSERT_EQ(now.index(), old.index());
  ASSERT_EQ(now.generation(), old.generation());
  expect_present(now, "in the new engine");
  expect_missing(old, "after a restart");
  // Index and generation are equal here, so comparing handles has to take the world into account
  // as well.
  EXPECT_FALSE(old == now);
}

TEST_F(HandleTest, HandlesOfTwoLiveEnginesStayApart) {
  auto a = make_engine();
  auto b = make_engine();
  const SceneObject in_a = a->scene_context()->ids.at("busy");
  const SceneObject in_b = b->scene_context()->ids.at("busy");
  // Both engines hold "busy" in the same slot with the same generation, so a removal that ignored
  // the world could be mistaken for one in the other engine.
  in_a.remove();
  a->end_step();
  expect_missing(in_a, "removed in its own engine");
  expect_present(in_b, "untouched engine");
  // The slot that in_a names is still occupied in b, yet looking it up there must give null
  // because the handle comes from a different world.
  EXPECT_EQ(b->world().record(in_a), nullptr);
}

}  // namespace
}  // namespace zd
