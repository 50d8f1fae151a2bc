#include "app/map_command.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include <cctype>
#include <sstream>

#include "app/autoplay.hpp"
#include "app/map_image.hpp"
#include "engine/headless_kit.hpp"
#include "garage/createCar.hpp"
#include "play/checpoint.hpp"
#include "play/checpointstart.hpp"

namespace zd {

namespace {

// Flat and wider than this many square metres: ground, which should not set
// the picture's bounds (a 400 m floor under a 200 m course).
constexpr float kGroundArea = 10000;

struct Footprint {
  std::vector<Vec2> corners;  // world x, z
  float top = 0;              // highest world y, for drawing order
  float height = 0;
  bool round = false;
  Vec2 centre;
  float radius = 0;
  float area() const {
    if (round) return 3.14159f * radius * radius;
    float a = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
      const Vec2 p = corners[i], q = corners[(i + 1) % corners.size()];
      a += p.x * q.y - q.x * p.y;
    }
    return std::abs(a) / 2;
  }
};

Footprint box_footprint(Vec3 centre, Quat rotation, Vec3 size) {
  Footprint f;
  float ymin = std::numeric_limits<float>::max(), ymax = -ymin;
  for (int sx : {-1, 1})
    for (int sz : {-1, 1})
      for (int sy : {-1, 1}) {
        const Vec3 p = centre + rotation * Vec3{sx * size.x / 2, sy * size.y / 2, sz * size.z / 2};
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
      }
  // The outline of a box turned only about y; tilted boxes (a wheel on its
  // side) are close enough as the footprint of their bottom face's corners.
  for (auto [sx, sz] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
    const Vec3 p = centre + rotation * Vec3{sx * size.x / 2, 0, sz * size.z / 2};
    f.corners.push_back({p.x, p.z});
  }
  f.top = ymax;
  f.height = ymax - ymin;
  f.centre = {centre.x, centre.z};
  return f;
}

Footprint round_footprint(Vec3 centre, float radius, float height) {
  Footprint f;
  f.round = true;
  f.centre = {centre.x, centre.z};
  f.radius = radius;
  f.top = centre.y + height / 2;
  f.height = height;
  return f;
}

Vec3 mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

Rgba rgba(Color c, float alpha_scale = 1) { return {c.r, c.g, c.b, std::clamp(c.a * alpha_scale, 0.0f, 1.0f)}; }

// What a trigger is for, by the components on it: the colour a designer
// reads at a glance.
Rgba trigger_colour(const std::vector<std::string>& types) {
  auto has = [&](std::string_view t) { return std::find(types.begin(), types.end(), t) != types.end(); };
  if (has("checpointstart")) return {0.2f, 0.9f, 0.3f, 0.45f};
  if (has("checpoint")) return {0.2f, 0.6f, 1.0f, 0.45f};
  if (has("finishing") || has("finishingparking")) return {1.0f, 1.0f, 1.0f, 0.5f};
  if (has("coin")) return {1.0f, 0.85f, 0.1f, 0.8f};
  if (has("dead")) return {0.9f, 0.1f, 0.1f, 0.4f};
  if (has("mojrem")) return {0.3f, 0.3f, 1.0f, 0.3f};
  return {1.0f, 0.4f, 1.0f, 0.3f};
}

class Projection {
 public:
  Projection(float xmin, float zmin, float xmax, float zmax, int longer_side) {
    const float w = std::max(xmax - xmin, 1.0f), h = std::max(zmax - zmin, 1.0f);
    scale_ = longer_side / std::max(w, h);
    xmin_ = xmin;
    zmax_ = zmax;
    width_ = std::max(64, static_cast<int>(std::ceil(w * scale_)));
    height_ = std::max(64, static_cast<int>(std::ceil(h * scale_)));
  }
  Vec2 operator()(Vec2 world) const { return {(world.x - xmin_) * scale_, (zmax_ - world.y) * scale_}; }
  float pixels(float metres) const { return metres * scale_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  float scale_ = 1, xmin_ = 0, zmax_ = 0;
  int width_ = 64, height_ = 64;
};

struct Item {
  SceneObject object;
  Footprint shape;
  Rgba colour;
  bool trigger = false;
  bool solid = false;
  std::string label;
};

void draw_shape(MapImage& img, const Projection& proj, const Footprint& f, Rgba fill) {
  if (f.round) {
    img.fill_circle(proj(f.centre), std::max(1.5f, proj.pixels(f.radius)), fill);
    return;
  }
  std::vector<Vec2> pts;
  for (const auto& c : f.corners) pts.push_back(proj(c));
  img.fill_polygon(pts, fill);
}

void outline_shape(MapImage& img, const Projection& proj, const Footprint& f, Rgba colour) {
  if (f.round) return;
  std::vector<Vec2> pts;
  for (const auto& c : f.corners) pts.push_back(proj(c));
  img.outline_polygon(pts, colour, 1.5f);
}

// Lists of two or more points in a component's fields: lanes and lines.
std::vector<std::vector<Vec3>> waypoint_lists(Component& c) {
  std::vector<std::vector<Vec3>> out;
  NoReferences none;
  for (const auto& f : c.type().fields) {
    Json v;
    try {
      v = f.get(c, none);
    } catch (const std::exception&) {
      continue;
    }
    if (!v.is_array() || v.size() < 2) continue;
    std::vector<Vec3> pts;
    for (const auto& e : v) {
      // A point, or a waypoint object that carries one as its position.
      const Json& p = e.is_object() && e.contains("position") ? e["position"] : e;
      if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[2].is_number()) break;
      pts.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
    }
    if (pts.size() == v.size()) out.push_back(std::move(pts));
  }
  return out;
}

// What each colour means, in the top-left corner under the title.
void draw_legend(MapImage& img, bool trail) {
  std::vector<std::pair<Rgba, std::string>> keys = {
      {trigger_colour({"checpointstart"}), "start zone"},
      {trigger_colour({"checpoint"}), "checkpoint (#n in chain order)"},
      {trigger_colour({"finishing"}), "finish"},
      {trigger_colour({"coin"}), "coin"},
      {trigger_colour({"dead"}), "lethal zone"},
      {trigger_colour({"mojrem"}), "mojrem zone"},
      {trigger_colour({"other"}), "other trigger"},
      {kWaypointLineColour, "driving line, traffic lane"},
  };
  if (trail) keys.push_back({kTrailColour, "where the autopilot drove"});
  const float x = 8, top = 32, row = 17;
  img.fill_polygon({{x - 4, top - 4}, {x + 250, top - 4}, {x + 250, top + row * keys.size() + 2}, {x - 4, top + row * keys.size() + 2}},
                   {0, 0, 0, 0.55f});
  for (size_t i = 0; i < keys.size(); ++i) {
    const float y = top + row * i;
    Rgba swatch = keys[i].first;
    swatch.a = 1;
    img.fill_polygon({{x, y}, {x + 22, y}, {x + 22, y + 11}, {x, y + 11}}, swatch);
    img.text({x + 30, y + 10}, keys[i].second, 12, {1, 1, 1, 1});
  }
}

}  // namespace

SceneMap render_scene_map(Engine& engine, const MapOptions& options) {
  World& world = engine.world();
  std::vector<Item> items;
  std::vector<std::vector<Vec3>> lines;
  std::vector<std::pair<Vec3, Quat>> spawns;
  std::map<uint32_t, int> chain_number;  // object index -> place in the checkpoint chain

  // The chain from every start zone, so checkpoints hidden until reached
  // still show, numbered as the driver meets them.
  std::set<uint32_t> chain_objects;
  for (Component* c : world.components_in_scene_order()) {
    auto* start = dynamic_cast<checpointstart*>(c);
    if (!start) continue;
    SceneObject cur = start->checpointA;
    for (int n = 1; cur && n < 1000 && !chain_number.count(cur.index()); ++n) {
      chain_number[cur.index()] = n;
      chain_objects.insert(cur.index());
      auto* cp = cur.get_component<checpoint>();
      if (!cp) break;
      cur = cp->b;
    }
  }

  world.for_each_object([&](SceneObject o) {
    const bool shown = o.active_in_hierarchy() || chain_objects.count(o.index());
    if (!shown) return;
    const Vec3 pos = o.position();
    const Quat rot = o.rotation();
    const Vec3 scale = world.world_scale(o.index());
    std::vector<std::string> types;
    for (Component* c : o.components()) {
      types.push_back(c->type().name);
      for (auto& l : waypoint_lists(*c)) lines.push_back(std::move(l));
      if (auto* cc = dynamic_cast<createCar*>(c); cc && cc->point) spawns.push_back({cc->point.position(), cc->point.rotation()});
    }
    if (const Renderer* r = o.part<Renderer>()) {
      Item it;
      it.object = o;
      const auto& mats = r->drawn();
      it.colour = mats.empty() || !mats[0] ? Rgba{0.7f, 0.7f, 0.7f, 1} : rgba(mats[0]->color);
      if (r->mesh == "sphere" || r->mesh == "capsule")
        it.shape = round_footprint(pos, std::max(scale.x, scale.z) / 2, scale.y);
      else
        it.shape = box_footprint(pos, rot, scale);
      items.push_back(std::move(it));
    }
    if (const Collider* c = o.part<Collider>()) {
      Item it;
      it.object = o;
      const Vec3 centre = pos + rot * mul(c->center, scale);
      if (c->shape == ColliderShape::Box)
        it.shape = box_footprint(centre, rot, mul(c->size, scale));
      else
        it.shape = round_footprint(centre, c->radius * std::max(scale.x, scale.z),
                                   c->shape == ColliderShape::Capsule ? c->height * scale.y : 2 * c->radius * scale.y);
      it.trigger = c->trigger;
      it.solid = !c->trigger;
      if (it.trigger) {
        it.colour = trigger_colour(types);
        std::string label;
        if (auto n = chain_number.find(o.index()); n != chain_number.end()) label = "#" + std::to_string(n->second) + " ";
        for (size_t i = 0; i < types.size(); ++i) label += (i ? "+" : "") + types[i];
        it.label = label.empty() ? o.name() : label;
      }
      items.push_back(std::move(it));
    }
  });

  // Bounds: everything but the ground, with a margin.
  float xmin = std::numeric_limits<float>::max(), zmin = xmin, xmax = -xmin, zmax = -xmin;
  auto grow = [&](Vec2 p, float r) {
    xmin = std::min(xmin, p.x - r);
    xmax = std::max(xmax, p.x + r);
    zmin = std::min(zmin, p.y - r);
    zmax = std::max(zmax, p.y + r);
  };
  for (const auto& it : items) {
    if (it.shape.height < 0.5f && it.shape.area() > kGroundArea) continue;
    if (it.shape.round) grow(it.shape.centre, it.shape.radius);
    else for (const auto& c : it.shape.corners) grow(c, 0);
  }
  for (const auto& l : lines)
    for (const auto& p : l) grow({p.x, p.z}, 0);
  for (const auto& p : options.trail) grow({p.x, p.z}, 0);
  if (xmin > xmax) xmin = zmin = -10, xmax = zmax = 10;
  const float margin = 8;
  const Projection proj(xmin - margin, zmin - margin, xmax + margin, zmax + margin, options.size);
  auto image = std::make_unique<MapImage>(proj.width(), proj.height(), Rgba{0.12f, 0.13f, 0.15f, 1});
  MapImage& img = *image;

  // Low things first, so roads lie on the ground and walls on the roads.
  std::vector<const Item*> drawn;
  for (const auto& it : items)
    if (!it.trigger && it.object.part<Renderer>() && !it.solid) drawn.push_back(&it);
  std::stable_sort(drawn.begin(), drawn.end(), [](const Item* a, const Item* b) { return a->shape.top < b->shape.top; });
  for (const Item* it : drawn) draw_shape(img, proj, it->shape, it->colour);
  for (const auto& it : items)
    if (it.solid && it.shape.area() < kGroundArea) outline_shape(img, proj, it.shape, {0.95f, 0.95f, 0.95f, 0.8f});
  for (const auto& l : lines)
    for (size_t i = 0; i + 1 < l.size(); ++i)
      img.line(proj({l[i].x, l[i].z}), proj({l[i + 1].x, l[i + 1].z}), kWaypointLineColour, 2.5f);
  for (size_t i = 0; i + 1 < options.trail.size(); ++i)
    img.line(proj({options.trail[i].x, options.trail[i].z}), proj({options.trail[i + 1].x, options.trail[i + 1].z}),
             kTrailColour, 2.0f);
  for (const auto& it : items)
    if (it.trigger) {
      draw_shape(img, proj, it.shape, it.colour);
      outline_shape(img, proj, it.shape, {it.colour.r, it.colour.g, it.colour.b, 1});
    }
  for (const auto& [p, q] : spawns) {
    const Vec3 ahead = p + q * Vec3{0, 0, 4};
    img.fill_circle(proj({p.x, p.z}), 6, {1, 1, 1, 1});
    img.line(proj({p.x, p.z}), proj({ahead.x, ahead.z}), {1, 1, 1, 1}, 3);
    const Vec2 at = proj({p.x, p.z});
    img.text({at.x + 9, at.y + 4}, "spawn", 13, {1, 1, 1, 1});
  }
  for (const auto& it : items)
    if (it.trigger && !it.label.empty()) {
      const Vec2 at = proj(it.shape.centre);
      img.text({at.x + 4, at.y - 4}, it.label, 12, {1, 1, 1, 1});
    }
  draw_legend(img, !options.trail.empty());
  img.text({8, 20}, engine.scene_name() + "   (1 m = " + std::to_string(proj.pixels(1)).substr(0, 4) + " px, +z up)", 16,
           {1, 1, 1, 1});
  SceneMap map;
  map.image = std::move(image);
  map.to_pixel = [proj](Vec3 p) { return proj({p.x, p.z}); };
  map.shapes = items.size();
  map.chain_length = chain_number.size();
  map.lines = lines.size();
  return map;
}

namespace {

// Plays the level as `autoplay --only SCENE` does and keeps the car's way.
int drive_for_trail(MapOptions& options, const TypeRegistry& types, std::ostream& err, std::string& outcome) {
  AutoplayOptions a;
  a.game = options.game;
  a.seed = 1;
  a.only = {options.scene};
  long frame = 0;
  a.on_frame = [&](Engine& e) {
    if (e.scene_name() != options.scene || ++frame % 5) return;
    if (const SceneObject car = e.services().scenes().find_with_tag("Player")) options.trail.push_back(car.position());
  };
  std::ostringstream said, failed;
  const int rc = autoplay_command(a, types, said, failed);
  // The level's own line of the run: its time, coins and reward.
  std::istringstream lines(said.str());
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(options.scene + " ", 0) == 0) {
      outcome = line;
      break;
    }
  if (rc != 0) err << failed.str();
  return rc;
}

}  // namespace

int map_command(const MapOptions& given, const TypeRegistry& types, std::ostream& out, std::ostream& err) {
  MapOptions options = given;
  std::optional<GameData> data;
  try {
    data = GameData::load(options.game);
  } catch (const std::exception& e) {
    err << "error: " << e.what() << '\n';
    return 2;
  }
  // Seeded, so the same scene draws the same picture every time.
  HeadlessSetup setup;
  setup.seed = 1;
  Engine engine(types, *data, headless_parts(setup));
  if (auto failure = engine.load_scene_now(options.scene)) {
    err << "error: " << failure->message << '\n';
    return 2;
  }
  int rc = 0;
  std::string outcome;
  if (options.autoplay) {
    if (options.scene.rfind("level", 0) != 0 || !std::all_of(options.scene.begin() + 5, options.scene.end(), ::isdigit) ||
        options.scene.size() == 5) {
      err << "error: --autoplay drives a driving level (level1, level2, ...), not \"" << options.scene << "\"\n";
      return 2;
    }
    rc = drive_for_trail(options, types, err, outcome) == 0 ? 0 : 1;
  }
  // One frame: components that place or switch objects when they start
  // (the chosen parking level, the spawned car) have done so.
  engine.run_frame();
  try {
    const SceneMap map = render_scene_map(engine, options);
    map.image->write_png(options.png);
    out << "map of \"" << engine.scene_name() << "\": " << map.shapes << " shapes, " << map.chain_length
        << " checkpoints in the chain, " << map.lines << " waypoint lines";
    if (options.autoplay) out << ", the autopilot's way in " << options.trail.size() << " points";
    out << " -> " << options.png.string() << '\n';
    if (!outcome.empty()) out << "autopilot: " << outcome << '\n';
  } catch (const std::exception& e) {
    err << "error: " << e.what() << '\n';
    return 2;
  }
  return rc;
}

}  // namespace zd
