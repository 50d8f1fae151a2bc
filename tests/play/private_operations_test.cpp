// The operations that the level components keep to themselves (reached by
// their own timed calls, or by name from a scenario) must stay out of reach
// of a button's binding in scene data.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.hpp"
#include "play/Health.hpp"
#include "play/register.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

struct PrivateOp {
  const char* type;
  const char* op;
};

class PlayPrivateOperation : public ::testing::TestWithParam<PrivateOp> {};

TEST_P(PlayPrivateOperation, IsRefusedAsAButtonBinding) {
  const PrivateOp& p = GetParam();
  TypeRegistry types;
  register_play(types);
  testing::TestGame game;
  const Json binding = {{"target", "host"}, {"component", p.type}, {"op", p.op}, {"args", Json::array()}};
  game.add_scene("level", {{"objects",
                            {{{"id", "host"}, {"name", "host"}, {"components", {{{"type", p.type}}}}},
                             {{"id", "press"},
                              {"name", "press"},
                              {"button", {{"onClick", Json::array({binding})}}}}}}});
  Engine engine(types, game.data(), testing::test_parts());
  const auto failure = engine.load_scene_now("level");
  ASSERT_TRUE(failure) << p.type << "." << p.op << " was bound";
  EXPECT_NE(failure->message.find(p.op), std::string::npos) << failure->message;
}

INSTANTIATE_TEST_SUITE_P(Play, PlayPrivateOperation,
                         ::testing::Values(PrivateOp{"mojrem", "mojremazad"}, PrivateOp{"timercamera", "cameratrue"},
                                           PrivateOp{"timerflash", "flashfalse"},
                                           PrivateOp{"falseinstart", "falseobjects"},
                                           PrivateOp{"falsintrescens", "Show1"}),
                         [](const auto& info) { return std::string(info.param.type); });

// The same scene binding a public operation loads, so the refusal above is
// about privacy and not about the binding's form.
TEST(PlayPublicOperation, LoadsAsAButtonBinding) {
  TypeRegistry types;
  register_play(types);
  testing::TestGame game;
  const Json binding = {{"target", "host"}, {"component", "Health"}, {"op", "Healthfull"}, {"args", Json::array()}};
  game.add_scene("level", {{"objects",
                            {{{"id", "host"}, {"name", "host"}, {"components", {{{"type", "Health"}}}}},
                             {{"id", "press"},
                              {"name", "press"},
                              {"button", {{"onClick", Json::array({binding})}}}}}}});
  Engine engine(types, game.data(), testing::test_parts());
  ASSERT_FALSE(engine.load_scene_now("level"));
  engine.run_frame();
  auto* health = engine.scene_context()->ids.at("host").get_component<Health>();
  ASSERT_NE(health, nullptr);
  health->CurrentHealth = 5;
  engine.scene_context()->ids.at("press").part<Button>()->invoke_click();
  EXPECT_EQ(health->CurrentHealth, 100);
}

}  // namespace
}  // namespace zd
