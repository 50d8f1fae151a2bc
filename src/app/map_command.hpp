#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/map_image.hpp"
#include "engine/engine.hpp"
#include "platform/registry.hpp"

namespace zd {

class MapImage;

struct MapOptions {
  std::filesystem::path game;
  std::string scene;
  std::filesystem::path png;
  int size = 1600;  // pixels of the longer side
  // A line to draw over the map (the way a car went), world x/z points.
  std::vector<Vec3> trail;
  // Drive the level with the autopilot first, as autoplay does, and draw
  // the car's way as the trail.
  bool autoplay = false;
};

// The colours the map draws in, for its legend and for tests that look
// for them in the picture.
inline constexpr Rgba kTrailColour{0.1f, 1.0f, 1.0f, 0.95f};
inline constexpr Rgba kWaypointLineColour{1.0f, 0.55f, 0.1f, 0.9f};

// Draws the scene as its first frame leaves it, seen from above (+z up the
// picture, +x to the right): ground and roads in their material colours,
// walls, triggers named by their components, the checkpoint chain numbered
// from the start zone, coins, spawn points and any waypoint lists of the
// scene's components (traffic lanes, driving lines).
struct SceneMap {
  std::unique_ptr<MapImage> image;
  std::function<Vec2(Vec3)> to_pixel;  // where a world point lands in the picture
  size_t shapes = 0;
  size_t chain_length = 0;  // checkpoints reached from the start zones, finish included
  size_t lines = 0;
};
SceneMap render_scene_map(Engine& engine, const MapOptions& options);

// `zolmandrive map`: loads the scene and writes the picture. Answers 0; 1
// when the autopilot did not finish the level (the picture shows how far
// it got); 2 when the game or scene cannot be loaded, the picture not
// written, or the scene is no driving level to autoplay.
int map_command(const MapOptions& options, const TypeRegistry& types, std::ostream& out, std::ostream& err);

}  // namespace zd
