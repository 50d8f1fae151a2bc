// Templates that copy themselves, directly or through others, would copy
// without end when the level starts: the load refuses them and names the
// chain. Copies that nest without end at run time stop at a depth limit
// with one error line.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "garage/register.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

// Makes an object whose createCar component copies the templates listed in cars. Its point field
// refers to an object called point, so whatever uses this must supply one.
Json spawner(const std::string& name, const Json& cars) {
  return {{"name", name},
          {"components", {{{"type", "createCar"}, {"fields", {{"Cars", cars}, {"point", {{"ref", "point"}}}}}}}}};
}

// One cyclic setup and the chain its refusal must name. A cycle may run through scene objects,
// prefab files, the scene's own prefabs, or a mix of them.
struct CycleCase {
  const char* what;
  Json objects;                 // the scene's objects, besides the point
  std::map<std::string, Json> prefabs;  // files of the game's prefab folder
  // Null means the scene is written without a prefabs key.
  Json scene_prefabs;           // the scene's own prefabs
  // Quoted names joined by arrows; the chain starts and ends with the same name, since that is
  // where the cycle closes.
  std::string chain;
};

class TemplateCycle : public ::testing::TestWithParam<CycleCase> {};

TEST_P(TemplateCycle, IsRefusedWithTheChainNamed) {
  const CycleCase& c = GetParam();
  TypeRegistry types;
  register_garage(types);
  testing::TestGame game;
  for (const auto& [name, def] : c.prefabs) game.add_prefab(name, def);
  // The parameter is const and shared, so the point is added to a copy.
  Json objects = c.objects;
  objects.push_back({{"name", "point"}});
  Json scene = {{"objects", objects}};
  if (!c.scene_prefabs.is_null()) scene["prefabs"] = c.scene_prefabs;
  game.add_scene("level", scene);
  Engine engine(types, game.data(), testing::test_parts());
  const auto failure = engine.load_scene_now("level");
  ASSERT_TRUE(failure) << "the scene loaded";
  EXPECT_TRUE(failure->bad_data);
  // The chain must follow the fixed text directly, so a report that starts with the harmless
  // spawner leading into the cycle fails here. For the prefab copying itself, the name spawner
  // must not come first.
  EXPECT_NE(failure->message.find("a template that copies itself: " + c.chain), std::string::npos)
      << failure->message;
  // A refused load must leave nothing half built in the world.
  EXPECT_EQ(engine.world().object_count(), 0u);
}

// The second half of the two-prefab cycle: car-spawner copies car-hatch, and this one copies
// car-spawner back.
const Json kCarHatchCopiesSpawner = spawner("car-hatch", {{{"prefab", "car-spawner"}}});

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateCycle,
    ::testing::Values(
        CycleCase{"an object copying itself",
                  {spawner("car-spawner", {{{"ref", "car-spawner"}}})}, {}, nullptr,
                  R"("car-spawner" → "car-spawner")"},
        CycleCase{"a child copying its parent",
                  {{{"name", "garage"}, {"children", {spawner("car-spawner", {{{"ref", "garage"}}})}}}}, {}, nullptr,
                  R"("garage" → "garage")"},
        CycleCase{"a prefab copying itself",
                  {spawner("spawner", {{{"prefab", "car-spawner"}}})},
                  {{"car-spawner", spawner("car-spawner", {{{"prefab", "car-spawner"}}})}}, nullptr,
                  R"("car-spawner" → "car-spawner")"},
        CycleCase{"two prefabs copying each other",
                  {spawner("spawner", {{{"prefab", "car-spawner"}}})},
                  {{"car-spawner", spawner("car-spawner", {{{"prefab", "car-hatch"}}})},
                   {"car-hatch", kCarHatchCopiesSpawner}},
                  nullptr, R"("car-spawner" → "car-hatch" → "car-spawner")"},
        CycleCase{"a scene prefab and a scene object copying each other",
                  {spawner("car-spawner", {{{"prefab", "car-hatch"}}})}, {},
                  {{"car-hatch", spawner("car-hatch", {{{"ref", "car-spawner"}}})}},
                  R"("car-hatch" → "car-spawner" → "car-hatch")"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in parameter names, so "a prefab
      // copying itself" becomes a_prefab_copying_itself. The descriptions must stay distinct after
      // this replacement, because duplicate names are rejected.
      std::string name;
      for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// Meeting a template again on another branch is not a cycle. Here pair is reached from both a and
// b, and car is listed twice inside pair, yet no path leads back to its own start.
TEST(TemplateCycle, ATemplateNamedTwiceWithoutACycleLoads) {
  TypeRegistry types;
  register_garage(types);
  testing::TestGame game;
  game.add_prefab("car", {{"name", "car"}, {"tag", "Player"}});
  Json pair = spawner("pair", {{{"prefab", "car"}}, {{"prefab", "car"}}});
  // The prefab brings its own child called point for its spawner's point field to refer to.
  pair["children"] = {{{"name", "point"}}};
  game.add_prefab("pair", pair);
  game.add_scene("level", {{"objects", {spawner("a", {{{"prefab", "pair"}}}), spawner("b", {{{"prefab", "pair"}}}),
                                        {{"name", "point"}}}}});
  Engine engine(types, game.data(), testing::test_parts());
  const auto failure = engine.load_scene_now("level");
  // The message is read only when the expectation fails, which is exactly when there is a failure
  // to read it from.
  EXPECT_FALSE(failure) << failure->message;
  // Each spawner copies a pair, whose spawner copies one car.
  EXPECT_EQ(engine.services().scenes().find_all_with_tag("Player").size(), 2u);
}

// Copies the template it was handed while it is created: a cycle that no
// data shows, only the code.
class Replicator : public Component {
 public:
  // Static because the engine creates the instances, leaving the test no chance to hand each one
  // its template.
  static inline Template next;
  static inline int made = 0;
  static void describe(TypeBuilder<Replicator>&) {}
  void on_create() override {
    ++made;
    // An empty template ends the recursion, so a Replicator created while next is unset copies
    // nothing.
    if (next.valid()) services().scenes().instantiate(next);
  }
};

// Carries a template out of the scene data into the test, which needs a resolved one to start the
// copying by hand.
class TemplateHolder : public Component {
 public:
  Template what;
  static void describe(TypeBuilder<TemplateHolder>& t) { t.field("what", &TemplateHolder::what); }
};

TEST(CopyDepth, CopiesNestedWithoutEndStopWithOneError) {
  TypeRegistry types;
  types.add<Replicator>("Replicator");
  types.add<TemplateHolder>("TemplateHolder");
  testing::TestGame game;
  game.add_prefab("rep", {{"name", "rep"}, {"components", {{{"type", "Replicator"}}}}});
  game.add_scene("level", {{"objects", {{{"name", "holder"},
                                         {"components", {{{"type", "TemplateHolder"},
                                                          {"fields", {{"what", {{"prefab", "rep"}}}}}}}}}}}});
  Engine engine(types, game.data(), testing::test_parts());
  ASSERT_FALSE(engine.load_scene_now("level"));
  // The level has one object with one component, so the first live component is the holder. The
  // static_cast below depends on that; adding components to the scene could break it.
  Component* holder = engine.world().live_components().front();
  Replicator::next = static_cast<TemplateHolder*>(holder)->what;
  Replicator::made = 0;
  // The outermost copy still succeeds, because only the innermost attempt is refused.
  EXPECT_TRUE(engine.services().scenes().instantiate(Replicator::next));
  // The static outlives this test's engine, so the template is dropped before the engine goes.
  Replicator::next = Template();
  // Each copy counts itself before it tries the next. With the limit of 64, copies 1 to 64 are
  // made and the attempt at a 65th, from inside the 64th, is refused.
  EXPECT_EQ(Replicator::made, kMaxCopyDepth);
  size_t errors = 0;
  for (const auto& line : engine.log().lines())
    if (line.rfind("error: cannot copy template: copies nested more than 64 deep", 0) == 0) ++errors;
  // The refusal is logged once at the deepest level and not again by the 64 copies as they unwind.
  EXPECT_EQ(errors, 1u);
  // The holder plus 64 copies gives 65 untagged objects: those made before the refusal are kept.
  EXPECT_EQ(engine.services().scenes().find_all_with_tag("Untagged").size(), 1u + kMaxCopyDepth);
}

}  // namespace
}  // namespace zd
