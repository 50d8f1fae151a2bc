// Object parts as registered types: a part that only this test knows loads
// from scene data through the same table as the engine's own.
#include <gtest/gtest.h>

#include "engine/builtin_parts.hpp"
#include "engine/engine.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// The part name is both the member looked for in scene data and the name the table finds the type
// by. The field values here are the defaults for members left out.
struct TestWheel {
  static constexpr const char* part_name = "wheel";
  float radius = 0.3f;
  int32_t spokes = 5;
};

// The reader is given the members it may meet, so a misspelt one such as "spokez" is an error
// instead of being passed over. Each get falls back on the value already in w, which keeps the
// defaults in one place.
TestWheel read_wheel(const Json& j, PartContext&) {
  PartReader p(j, TestWheel::part_name, {"radius", "spokes"});
  TestWheel w;
  w.radius = p.get<float>("radius", w.radius);
  w.spokes = p.get<int32_t>("spokes", w.spokes);
  // Runs after the default is filled in, so leaving spokes out gives 5 and passes, while an
  // explicit 0 is refused.
  if (w.spokes < 1) p.fail("spokes", "a wheel has at least one spoke");
  return w;
}

Json wheel_state(const TestWheel& w) { return {{"radius", w.radius}, {"spokes", w.spokes}}; }

// Starts from the engine's own parts, so a scene can carry a wheel beside a collider.
PartTable with_wheel() {
  PartTable t = builtin_parts();
  t.add<TestWheel>(read_wheel, wheel_state);
  return t;
}

class PartTableTest : public ::testing::Test {
 protected:
  // Returns the failure, or nothing when the scene loaded. The config holds the table by pointer,
  // so the table must outlive the engine. A null table leaves the engine with its own parts only.
  std::optional<Engine::LoadFailure> load(const Json& objects, const PartTable* table) {
    game.add_scene("main", {{"objects", objects}});
    game.add_scene("other", {{"objects", Json::array()}});
    EngineConfig config;
    config.parts = table;
    engine = std::make_unique<Engine>(types, game.data(), testing::test_parts(), config);
    return engine->load_scene_now("main");
  }
  // The tests give their objects only a name, and that name serves as the id. An unknown id throws
  // from at().
  SceneObject object(const std::string& id) const { return engine->scene_context()->ids.at(id); }

  TypeRegistry types;
  testing::TestGame game;
  // Declared before the engine, so it is destroyed after it.
  PartTable table = with_wheel();
  std::unique_ptr<Engine> engine;
};

TEST_F(PartTableTest, ARegisteredPartLoadsFromSceneData) {
  const auto err = load(Json::array({{{"name", "front"}, {"wheel", {{"radius", 0.4}, {"spokes", 7}}}},
                                     {{"name", "spare"}, {"wheel", Json::object()}},
                                     {{"name", "crate"}, {"collider", Json::object()}}}),
                        &table);
  ASSERT_FALSE(err) << err->message;
  const TestWheel* front = object("front").part<TestWheel>();
  ASSERT_TRUE(front);
  EXPECT_FLOAT_EQ(front->radius, 0.4f);
  EXPECT_EQ(front->spokes, 7);
  ASSERT_TRUE(object("spare").part<TestWheel>());
  EXPECT_EQ(object("spare").part<TestWheel>()->spokes, 5);
  // Parts of other types stay apart from it.
  EXPECT_FALSE(object("front").part<Collider>());
  EXPECT_FALSE(object("crate").part<TestWheel>());
  EXPECT_TRUE(object("crate").part<Collider>());

  // The handle is kept across a scene change on purpose: once its object is gone, asking for a
  // part answers null.
  const SceneObject stale = object("front");
  ASSERT_FALSE(engine->load_scene_now("other"));
  EXPECT_FALSE(stale.part<TestWheel>());
}

TEST_F(PartTableTest, ItsErrorsNameTheFileObjectAndMember) {
  struct Case {
    Json wheel;
    std::string expected;
  };
  // In order: a value of the wrong type, a value the reader itself refuses, a misspelt member, and
  // a part that is not an object at all.
  const std::vector<Case> cases = {
      {{{"radius", "big"}}, "object \"w\": wheel.radius: expected a number"},
      {{{"spokes", 0}}, "object \"w\": wheel.spokes: a wheel has at least one spoke"},
      {{{"spokez", 3}}, "object \"w\": wheel: unknown member \"spokez\""},
      {Json::array(), "object \"w\": wheel: expected an object"},
  };
  for (const Case& c : cases) {
    const auto err = load(Json::array({{{"name", "w"}, {"wheel", c.wheel}}}), &table);
    ASSERT_TRUE(err) << c.wheel.dump();
    EXPECT_NE(err->message.find(c.expected), std::string::npos) << err->message;
    EXPECT_NE(err->message.find("main.json"), std::string::npos) << err->message;
  }
}

TEST_F(PartTableTest, WithoutItsRegistrationTheMemberIsUnknown) {
  const auto err = load(Json::array({{{"name", "w"}, {"wheel", Json::object()}}}), nullptr);
  ASSERT_TRUE(err);
  EXPECT_NE(err->message.find("object \"w\": unknown member \"wheel\""), std::string::npos) << err->message;
}

// A different type under TestWheel's name, so a clash of names can be tested apart from a clash of
// types.
struct OtherWheel {
  static constexpr const char* part_name = "wheel";
};
struct Rim {
  static constexpr const char* part_name = "rim";
};

TEST(PartTable, RefusesANameOrATypeRegisteredTwice) {
  PartTable t = with_wheel();
  // No state hook is passed here, as it is optional; the refusal is for the repeated registration.
  EXPECT_THROW(t.add<TestWheel>(read_wheel), std::invalid_argument);
  EXPECT_THROW(t.add<OtherWheel>([](const Json&, PartContext&) { return OtherWheel{}; }), std::invalid_argument);
  EXPECT_NO_THROW(t.add<Rim>([](const Json&, PartContext&) { return Rim{}; }));
  EXPECT_TRUE(t.find("rim"));
  EXPECT_FALSE(t.find("tyre"));
}

TEST(PartTable, StateHooksAnswerThePartsValues) {
  const PartTable t = with_wheel();
  const PartType* wheel = t.find("wheel");
  ASSERT_TRUE(wheel && wheel->state);
  // 0.5 is exact as a float, so it equals the 0.5 in the expected JSON. The default radius of 0.3
  // would change slightly when widened to double.
  const TestWheel w{0.5f, 3};
  EXPECT_EQ(wheel->state(&w), (Json{{"radius", 0.5}, {"spokes", 3}}));
  EXPECT_TRUE(t.find("rect")->state);
  // A part registered without a state hook has an empty one, so callers must test it before the
  // call.
  EXPECT_FALSE(t.find("collider")->state);
}

TEST(PartTable, TheEnginesPartsAreTheMembersSceneObjectsMayCarry) {
  std::set<std::string> names;
  // Collected into a set, so the order of registration does not matter.
  for (const PartType& p : builtin_parts().types()) names.insert(p.name);
  const std::set<std::string> expected = {"rect",     "button", "text",  "input",     "slider",
                                          "sprite",   "renderer", "collider", "body",  "audio",
                                          "video",    "animation", "mover", "camera", "light"};
  EXPECT_EQ(names, expected);
}

// Counts the instances alive in a variable the test owns. As it cannot be copied, the slots have
// to build it in place, and a stray copy would not compile.
struct Counted {
  static constexpr const char* part_name = "counted";
  explicit Counted(int& live) : live_(&live) { ++*live_; }
  Counted(const Counted&) = delete;
  ~Counted() { --*live_; }
  int* live_;
};

TEST(PartSlots, HoldOnePartPerTypeAndFreeWhatTheyReplace) {
  int live = 0;
  {
    PartSlots slots;
    EXPECT_TRUE(slots.empty());
    EXPECT_FALSE(slots.get<Counted>());
    Counted& first = slots.emplace<Counted>(live);
    EXPECT_EQ(slots.get<Counted>(), &first);
    // Replaces the part made above, so the reference "first" must not be used from here on. The
    // count ends at 1 because the old part is destroyed.
    slots.emplace<Counted>(live);
    EXPECT_EQ(live, 1);
    EXPECT_FALSE(slots.get<Collider>());
    slots.emplace<Collider>().radius = 2;
    EXPECT_FLOAT_EQ(slots.get<Collider>()->radius, 2);
    // Moving the slots hands over the parts they hold without making or destroying one, so the
    // count stays at 1.
    PartSlots moved = std::move(slots);
    EXPECT_TRUE(moved.get<Counted>());
    EXPECT_EQ(live, 1);
  }
  // Both the moved-from slots and the new ones are gone by now. A part freed twice would bring the
  // count below 0, and one never freed would leave it at 1.
  EXPECT_EQ(live, 0);
}

}  // namespace
}  // namespace zd
