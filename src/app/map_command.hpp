#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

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
};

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

// `zolmandrive map`: loads the scene and writes the picture. Answers 0, or 2
// when the game or scene cannot be loaded or the picture not written.
int map_command(const MapOptions& options, const TypeRegistry& types, std::ostream& out, std::ostream& err);

}  // namespace zd
