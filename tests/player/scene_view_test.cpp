// What the 3D pass reads from the world: the main camera and the draw lists.
#include <gtest/gtest.h>

#include "app/components.hpp"
#include "player/scene_view.hpp"
#include "support/test_engine.hpp"

namespace zd {
namespace {

using testing::TestGame;

// Loads a scene from JSON into an engine and checks what main_camera, camera_view and
// collect_draws read from it. Each test builds its own Scene, which registers the components, adds
// the data under the name "s" and loads it at once. No frames are run: the tests read the world
// just as loaded, or right after changing an object or material. The draw lists depend on the eye
// position passed in as well as on the world.
struct Scene {
  TestGame game;
  TypeRegistry types;
  std::unique_ptr<Engine> engine;
  explicit Scene(const Json& scene) {
    register_all_components(types);
    game.add_scene("s", scene);
    engine = std::make_unique<Engine>(types, game.data(), testing::test_parts());
    const auto failure = engine->load_scene_now("s");
    // The message is streamed only when the expectation fails, which is just when failure holds a
    // value to dereference.
    EXPECT_FALSE(failure) << failure->message;
  }
};

TEST(MainCamera, FirstActiveMainCameraElseFirstActiveCamera) {
  struct Case {
    const char* what;
    Json objects;
    const char* wanted;  // "" for none
  };
  const std::vector<Case> cases = {
      {"main wins over an earlier plain camera",
       Json::parse(R"([{"name":"a","camera":{"main":false}},{"name":"b","camera":{"main":true}}])"), "b"},
      {"an inactive main camera does not count",
       Json::parse(R"([{"name":"a","camera":{"main":false}},{"name":"b","active":false,"camera":{"main":true}}])"),
       "a"},
      {"a camera under an inactive parent does not count",
       Json::parse(R"([{"name":"p","active":false,"children":[{"name":"b","camera":{}}]},{"name":"c","camera":{"main":false}}])"),
       "c"},
      {"no camera", Json::parse(R"([{"name":"a"}])"), ""},
  };
  for (const auto& c : cases) {
    Scene s(Json{{"objects", c.objects}});
    const SceneObject cam = main_camera(*s.engine);
    // An empty SceneObject stands for no camera, and it is turned into "" before name() could be
    // called on it.
    EXPECT_EQ(cam ? cam.name() : std::string(), c.wanted) << c.what;
  }
}

TEST(CameraView, TakesTheCameraTransformAndFieldOfView) {
  Scene s(Json::parse(R"({"objects":[{"name":"cam","position":[1,2,3],"rotation":[10,20,0],"camera":{"fov":45}}]})"));
  const CameraView v = camera_view(*s.engine);
  EXPECT_FLOAT_EQ(v.eye.x, 1);
  EXPECT_FLOAT_EQ(v.eye.z, 3);
  EXPECT_FLOAT_EQ(v.fov, 45);
  // Compares where the two rotations point, not their components, since a quaternion and its
  // negative are the same rotation. A dot product of 1 between unit vectors means the same
  // direction.
  const Vec3 f = v.rotation * Vec3::forward(), want = Quat::euler(10, 20, 0) * Vec3::forward();
  EXPECT_NEAR(dot(f, want), 1, 1e-5);
}

TEST(DrawList, OpaqueInSceneOrderTransparentFarthestFirst) {
  Scene s(Json::parse(R"({
    "materials": {"solid": {"color": [1,0,0,1]}, "glass": {"color": [0,0,1,0.5]}, "gone": {"color": [0,1,0,0]}},
    "objects": [
      {"name":"near-glass","position":[0,0,2],"renderer":{"mesh":"box","materials":["glass"]}},
      {"name":"wall","position":[0,0,5],"scale":[4,2,1],"renderer":{"mesh":"box","materials":["solid"]}},
      {"name":"far-glass","position":[0,0,9],"renderer":{"mesh":"sphere","materials":["glass"]}},
      {"name":"invisible","renderer":{"mesh":"box","materials":["gone"]}},
      {"name":"off","active":false,"renderer":{"mesh":"box","materials":["solid"]}},
      {"name":"parent","scale":[2,2,2],"children":[{"name":"kid","position":[1,0,0],"renderer":{"mesh":"cylinder"}}]}
    ]})"));
  // From the origin the glass objects are 2 and 9 away, so the sphere must come first for the
  // nearer box to blend over it.
  const DrawList list = collect_draws(*s.engine, {0, 0, 0});
  // Only "wall" and "kid" remain: "off" is inactive, and "invisible" has alpha 0 and goes into
  // neither list.
  ASSERT_EQ(list.opaque.size(), 2u);
  EXPECT_EQ(list.opaque[0].mesh, "box");
  EXPECT_EQ(list.opaque[0].color, (Color{1, 0, 0, 1}));
  // A renderer without materials draws white; the parent's scale reaches it.
  EXPECT_EQ(list.opaque[1].mesh, "cylinder");
  EXPECT_EQ(list.opaque[1].color, Color{});
  // The parent doubles both the child's offset and its size: 1 * 2 + 0.5 * 2 = 3.
  EXPECT_NEAR(list.opaque[1].model.transform_point({0.5f, 0, 0}).x, 3, 1e-4);
  ASSERT_EQ(list.transparent.size(), 2u);
  EXPECT_EQ(list.transparent[0].mesh, "sphere");
  EXPECT_EQ(list.transparent[1].mesh, "box");
  // Seen from the far side the order turns round.
  const DrawList back = collect_draws(*s.engine, {0, 0, 20});
  // From z 20 the box is 18 away and the sphere 11, so the box is now the farthest.
  EXPECT_EQ(back.transparent[0].mesh, "box");
}

TEST(DrawList, FollowsMaterialChangesAtOnce) {
  Scene s(Json::parse(R"({"materials": {"paint": {"color": [1,0,0,1]}},
    "objects": [{"name":"car","renderer":{"mesh":"box","materials":["paint"]}}]})"));
  SceneObject car;
  // The scene holds a single object, so the last one visited is the car.
  s.engine->world().for_each_object([&](SceneObject o) { car = o; });
  // Changes the material itself, not the renderer; the next collect_draws must pick up the new
  // colour without a reload or a frame.
  car.part<Renderer>()->materials().front()->color = {0, 0, 1, 1};
  EXPECT_EQ(collect_draws(*s.engine, {}).opaque.at(0).color, (Color{0, 0, 1, 1}));
  // An inactive object leaves the list in the same way, on the very next call.
  car.set_active(false);
  EXPECT_TRUE(collect_draws(*s.engine, {}).opaque.empty());
}

}  // namespace
}  // namespace zd
