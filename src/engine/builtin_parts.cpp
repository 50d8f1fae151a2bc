/*
 * Builds the table that ties each of the engine's own part types to its reader functions, and
 * hands out one shared, read-only copy.
 */
#include "engine/builtin_parts.hpp"

#include "engine/part_readers.hpp"

namespace zd {

namespace {
PartTable make_builtin_parts() {
  namespace r = part_readers;
  PartTable t;
  t.add<Rect>(r::rect, r::rect_state);
  t.add<Button>(r::button);
  t.add<TextLabel>(r::text);
  t.add<InputField>(r::input);
  t.add<Slider>(r::slider, r::slider_state);
  t.add<Sprite>(r::sprite);
  t.add<Renderer>(r::renderer);
  t.add<Collider>(r::collider);
  t.add<Body>(r::body);
  t.add<AudioSource>(r::audio);
  t.add<VideoPart>(r::video);
  t.add<AnimationPart>(r::animation);
  t.add<MoverPart>(r::mover);
  t.add<CameraPart>(r::camera);
  t.add<LightPart>(r::light);
  return t;
}
}  // namespace

const PartTable& builtin_parts() {
  // Built on the first call and kept, so later calls return the same table.
  static const PartTable table = make_builtin_parts();
  return table;
}

}  // namespace zd
