// Every kind of mistake in scene data is reported in one line that names the
// file, the object and the field or part where it sits, and a load that fails
// leaves the running scene as it was.
#include <gtest/gtest.h>

#include "engine/engine.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

class Target : public Component {
 public:
  int32_t count = 0;
  SceneObject other;
  Template copy;
  static void describe(TypeBuilder<Target>& t) {
    t.field("count", &Target::count);
    t.field("other", &Target::other);
    t.field("copy", &Target::copy);
    t.op("Bump", &Target::Bump);
  }
  void Bump(int32_t n) { count += n; }
};

Json target(Json fields = Json::object()) { return {{"type", "Target"}, {"fields", std::move(fields)}}; }
Json object(const std::string& id, Json extra = Json::object()) {
  Json o = {{"id", id}, {"name", "n-" + id}};
  o.update(extra);
  return o;
}
Json click(Json binding) { return {{"onClick", Json::array({std::move(binding)})}}; }

struct Case {
  const char* kind;
  Json object;
  std::string where;  // the object and field as the message names them
  std::string why;
};

class DataErrors : public ::testing::Test {
 protected:
  DataErrors() { types.add<Target>("Target"); }
  TypeRegistry types;
  testing::TestGame game;
};

TEST_F(DataErrors, NameFileObjectAndField) {
  const std::vector<Case> cases = {
      {"field of the wrong type", object("car", {{"components", {target({{"count", "seven"}})}}}),
       "object \"car\": field Target.count", "expected an integer"},
      {"unknown field", object("car", {{"components", {target({{"speed", 1}})}}}),
       "object \"car\": field Target.speed", "no such field"},
      {"reference to no object", object("car", {{"components", {target({{"other", {{"ref", "ghost"}}}})}}}),
       "object \"car\": field Target.other", "no object with id \"ghost\""},
      {"missing prefab", object("car", {{"components", {target({{"copy", {{"prefab", "nope"}}}})}}}),
       "object \"car\": field Target.copy", "no prefab named \"nope\""},
      {"enabled not a flag", object("car", {{"components", {{{"type", "Target"}, {"enabled", 1}}}}}),
       "object \"car\": component Target", "\"enabled\" must be true or false"},
      {"unknown component type", object("car", {{"components", {{{"type", "Nope"}}}}}),
       "object \"car\"", "unknown component type \"Nope\""},
      {"part member of the wrong type", object("car", {{"rect", {{"size", "big"}}}}),
       "object \"car\": rect.size", "expected a vector"},
      {"unknown part member", object("car", {{"collider", {{"shape", "box"}, {"colour", 1}}}}),
       "object \"car\": collider", "unknown member \"colour\""},
      {"layer out of range", object("car", {{"layer", 40}}), "object \"car\".layer", "0 to 31"},
      {"binding to no object", object("btn", {{"button", click({{"activate", "ghost"}})}}),
       "object \"btn\": field button.onClick[0]", "no object with id \"ghost\""},
      {"binding to a private operation",
       object("btn", {{"components", {target()}},
                      {"button", click({{"target", "btn"}, {"component", "Target"}, {"op", "Hidden"}})}}),
       "object \"btn\": field button.onClick[0]", "no public operation \"Hidden\""},
      {"binding arguments", object("btn", {{"components", {target()}},
                                           {"button", click({{"target", "btn"}, {"component", "Target"}, {"op", "Bump"}, {"args", {"x"}}})}}),
       "object \"btn\": field button.onClick[0]", "expected an integer"},
      {"binding of an unknown kind", object("btn", {{"button", click({{"jump", "x"}})}}),
       "object \"btn\": field button.onClick[0]", "expected a binding"},
  };
  for (const Case& c : cases) {
    // The faulty object sits below a healthy one, so the message must name
    // the faulty one and not just the first of the file.
    game.add_scene("case", {{"objects", {object("root", {{"children", {c.object}}})}}});
    Engine e(types, game.data(), testing::test_parts());
    const auto err = e.load_scene_now("case");
    ASSERT_TRUE(err) << c.kind;
    EXPECT_TRUE(err->bad_data) << c.kind;
    const std::string& m = err->message;
    EXPECT_NE(m.find("case.json"), std::string::npos) << c.kind << ": " << m;
    EXPECT_NE(m.find(c.where), std::string::npos) << c.kind << ": " << m;
    EXPECT_NE(m.find(c.why), std::string::npos) << c.kind << ": " << m;
    EXPECT_EQ(m.find('\n'), std::string::npos) << c.kind;
    EXPECT_EQ(e.world().object_count(), 0u) << c.kind << ": nothing of a failed load stays";
  }
}

TEST_F(DataErrors, BrokenPrefabFailsTheLoadThatNamesIt) {
  // The prefab is only copied at run time; the load still builds it once on
  // trial, so its mistake shows now and not in the middle of a level.
  game.add_prefab("crate", {{"name", "crate"}, {"components", {target({{"count", true}})}}});
  game.add_scene("good", {{"objects", {object("calm")}}});
  game.add_scene("case", {{"objects", {object("spawner", {{"components", {target({{"copy", {{"prefab", "crate"}}}})}}})}}});
  Engine e(types, game.data(), testing::test_parts());
  ASSERT_FALSE(e.load_scene_now("good"));
  const auto err = e.load_scene_now("case");
  ASSERT_TRUE(err);
  const std::string& m = err->message;
  for (const char* part : {"case.json", "object \"spawner\"", "Target.copy", "crate.json", "Target.count", "expected an integer"})
    EXPECT_NE(m.find(part), std::string::npos) << part << " in " << m;
  EXPECT_EQ(e.scene_name(), "good");
  EXPECT_EQ(e.world().object_count(), 1u);
  EXPECT_TRUE(e.scene_context()->ids.at("calm").valid());
}

}  // namespace
}  // namespace zd
