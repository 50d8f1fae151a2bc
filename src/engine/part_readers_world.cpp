/*
 * Turns the JSON of parts such as shapes, lights and sounds into part values. Members left out
 * fall back to a literal default or to the value a freshly made part already holds. Words that
 * choose a mesh, a shape or a light type are matched against fixed names, and a mismatch is
 * reported under its member. The context is used in two places: to find materials by name and to
 * get the audio output.
 */
#include <set>

#include "engine/data_limits.hpp"
#include "engine/part_readers.hpp"

namespace zd::part_readers {

namespace {
std::string quoted(const std::string& s) { return quoted_name(s); }
}  // namespace

Renderer renderer(const Json& j, PartContext& ctx) {
  static const std::set<std::string, std::less<>> kMeshes = {"box", "sphere", "cylinder", "capsule", "plane"};
  PartReader p(j, Renderer::part_name, {"mesh", "materials"});
  const auto mesh = p.get<std::string>("mesh", "box");
  if (!kMeshes.count(mesh)) p.fail("mesh", "unknown mesh " + quoted(mesh));
  std::vector<MaterialRef> mats;
  for (const auto& name : p.get<std::vector<std::string>>("materials", {})) {
    try {
      // The context's error does not say which member asked, so it is passed on through p.fail
      // under "materials". The list keeps its order, repeats included.
      mats.push_back(ctx.material(name));
    } catch (const DataError& e) {
      p.fail("materials", e.what());
    }
  }
  Renderer r(std::move(mats));
  r.mesh = mesh;
  return r;
}

Collider collider(const Json& j, PartContext&) {
  PartReader p(j, Collider::part_name, {"shape", "size", "radius", "height", "trigger", "center"});
  Collider c;
  const auto shape = p.get<std::string>("shape", "box");
  if (shape == "box") c.shape = ColliderShape::Box;
  else if (shape == "sphere") c.shape = ColliderShape::Sphere;
  else if (shape == "capsule") c.shape = ColliderShape::Capsule;
  else p.fail("shape", "unknown shape " + quoted(shape));
  // Passing the collider's own values as defaults keeps them where the data is silent. The sizes
  // are read whatever the shape is.
  c.size = p.get<Vec3>("size", c.size);
  c.radius = p.get<float>("radius", c.radius);
  c.height = p.get<float>("height", c.height);
  c.center = p.get<Vec3>("center", c.center);
  c.trigger = p.get<bool>("trigger", false);
  return c;
}

Body body(const Json& j, PartContext&) {
  PartReader p(j, Body::part_name, {"kinematic", "mass"});
  return Body{p.get<bool>("kinematic", false), p.get<float>("mass", 1)};
}

AudioSource audio(const Json& j, PartContext& ctx) {
  PartReader p(j, AudioSource::part_name, {"clip", "length"});
  AudioSource a;
  a.clip = p.get<std::string>("clip", "");
  a.length = p.get<float>("length", 0);
  // Comes from the context, not from the scene data.
  a.output = ctx.audio_output();
  return a;
}

VideoPart video(const Json& j, PartContext&) {
  // No member is listed and none is read: the part carries no settings.
  PartReader p(j, VideoPart::part_name, {});
  return VideoPart{};
}

AnimationPart animation(const Json& j, PartContext&) {
  PartReader p(j, AnimationPart::part_name, {"clips"});
  return AnimationPart{p.get<std::vector<std::string>>("clips", {})};
}

MoverPart mover(const Json& j, PartContext&) {
  PartReader p(j, MoverPart::part_name, {"radius", "height", "center"});
  MoverPart m;
  m.radius = p.get<float>("radius", m.radius);
  m.height = p.get<float>("height", m.height);
  m.center = p.get<Vec3>("center", m.center);
  return m;
}

LightPart light(const Json& j, PartContext&) {
  PartReader p(j, LightPart::part_name, {"type", "color", "intensity", "range"});
  LightPart l;
  const auto type = p.get<std::string>("type", "directional");
  if (type == "directional") l.type = LightType::Directional;
  else if (type == "point") l.type = LightType::Point;
  else p.fail("type", "unknown light type " + quoted(type) + " (directional or point)");
  // Read as three numbers, with alpha fixed at 1: [1, 0.5, 0] becomes Color{1, 0.5, 0, 1}.
  const Vec3 rgb = p.get<Vec3>("color", Vec3{1, 1, 1});
  l.color = Color{rgb.x, rgb.y, rgb.z, 1};
  l.intensity = p.get<float>("intensity", l.intensity);
  l.range = p.get<float>("range", l.range);
  return l;
}

CameraPart camera(const Json& j, PartContext&) {
  PartReader p(j, CameraPart::part_name, {"main", "fov"});
  // Without members the camera is a main one with a fov of 60.
  return CameraPart{p.get<bool>("main", true), p.get<float>("fov", 60)};
}

}  // namespace zd::part_readers
