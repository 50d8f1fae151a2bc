#pragma once
// Scenes with real geometry for the physics tests: a listener that writes
// every trigger and collision event it hears to the log, and a driver that
// moves its object by code every physics step, as a game's car would.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/bullet_physics.hpp"
#include "engine/engine.hpp"
#include "support/test_engine.hpp"

namespace zd::physics_test {

class Listener : public Component {
 public:
  static void describe(TypeBuilder<Listener>&) {}
  void on_trigger_enter(SceneObject o) override { note("enter", o); }
  void on_trigger_stay(SceneObject o) override { note("stay", o); }
  void on_trigger_exit(SceneObject o) override { note("exit", o); }
  void on_collision_begin(SceneObject o) override { note("collide", o); }

 private:
  void note(const std::string& what, const SceneObject& o) {
    services().log().info(object().name() + " " + what + " " + (o ? o.name() : "(removed)") + " @" +
                          std::to_string(services().time().frame_count()));
  }
};

class Driver : public Component {
 public:
  Vec3 velocity;
  static void describe(TypeBuilder<Driver>& t) { t.field("velocity", &Driver::velocity); }
  void on_physics_step() override {
    object().set_position(object().position() + velocity * services().time().fixed_delta_time());
  }
};

inline Json obj(const std::string& name, Vec3 position, Json extra = Json::object()) {
  Json o = {{"name", name}, {"position", {position.x, position.y, position.z}}};
  o.update(extra);
  return o;
}
inline Json box(Vec3 size, bool trigger = false) {
  return {{"shape", "box"}, {"size", {size.x, size.y, size.z}}, {"trigger", trigger}};
}
inline Json listener() { return {{"type", "Listener"}}; }
inline Json driver(Vec3 v) { return {{"type", "Driver"}, {"fields", {{"velocity", {v.x, v.y, v.z}}}}}; }
inline Json kinematic() { return {{"kinematic", true}}; }

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    types.add<Listener>("Listener");
    types.add<Driver>("Driver");
  }

  Engine& start(const Json& objects, EngineConfig config = {}) {
    // A braced list of one object reads as that object.
    game.add_scene("main", {{"objects", objects.is_array() ? objects : Json::array({objects})}});
    engine = std::make_unique<Engine>(types, game.data(), testing::test_parts(), config);
    const auto err = engine->load_scene_now("main");
    EXPECT_FALSE(err) << err->message;
    return *engine;
  }
  SceneObject named(const std::string& id) const { return engine->scene_context()->ids.at(id); }
  Physics& physics() { return engine->services().physics(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->run_frame();
  }
  // The event lines written so far, without the "info: " prefix.
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    for (const auto& l : engine->log().lines())
      if (l.rfind("info: ", 0) == 0) out.push_back(l.substr(6));
    return out;
  }
  int count(const std::string& prefix) const {
    const auto e = events();
    return static_cast<int>(std::count_if(e.begin(), e.end(), [&](const std::string& l) {
      return l.rfind(prefix, 0) == 0;
    }));
  }

  TypeRegistry types;
  testing::TestGame game;
  std::unique_ptr<Engine> engine;
};

}  // namespace zd::physics_test
