#pragma once
// The hook where the game's interface is drawn and hit, so the 3D renderer
// and the interface drawing stay apart. The frame draws the 3D pass, then
// `draw_world` inside it with its camera, then `draw` over the picture.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/object.hpp"
#include "player/mat4.hpp"
#include "player/viewport.hpp"

namespace zd {

class Engine;

class InterfacePass {
 public:
  virtual ~InterfacePass() = default;
  // Screen canvases over the finished 3D picture, into the window's
  // framebuffer at its full drawable size, depth test off.
  virtual void draw(Engine& engine, const Viewport& viewport) = 0;
  // World rectangles, inside the 3D pass with its depth buffer bound;
  // `view_projection` maps world positions to its clip space.
  virtual void draw_world(Engine& engine, const Viewport& viewport, const Mat4& view_projection) {
    (void)engine, (void)viewport, (void)view_projection;
  }
  // The object a click at `pixel` (drawable pixels, from the top left)
  // reaches: the top-most button under it, or nothing.
  virtual SceneObject hit(Engine& engine, const Viewport& viewport, Vec2 pixel) = 0;
  // Events the interface itself takes (typed text, pointer hover and
  // presses); true when the game should not see the event too.
  virtual bool handle_event(Engine& engine, const Viewport& viewport, const SDL_Event& event) {
    (void)engine, (void)viewport, (void)event;
    return false;
  }
  // True while the interface holds the whole screen (an advert), so driving
  // keys and focus pauses wait.
  virtual bool modal() const { return false; }
  // A short message for the person (a store problem, an address that would
  // open), shown for a few seconds.
  virtual void notice(std::string text) { (void)text; }
};

// The interface pass the player uses.
std::unique_ptr<InterfacePass> make_interface_pass();

}  // namespace zd
