#pragma once
// The desktop front end of one engine: its window, the 3D pass, the
// interface pass and the input devices.
#include <memory>

#include "player/desktop_input.hpp"
#include "player/driving_hud.hpp"
#include "player/flat_painter.hpp"
#include "player/interface_pass.hpp"
#include "player/png_writer.hpp"
#include "player/scene_renderer.hpp"
#include "player/window.hpp"

namespace zd {

class Engine;

struct FrameCost {
  double render_seconds = 0;  // the 3D pass, the interface and the picture's swap
};

class Player {
 public:
  explicit Player(const WindowOptions& options);
  ~Player();

  Window& window() { return window_; }
  InterfacePass& interface() { return *interface_; }
  DesktopInput& input() { return input_; }
  Viewport viewport() const { return window_.viewport(); }

  // Draws the engine's present state into the window's back buffer.
  void draw(Engine& engine);
  // The back buffer as drawn, rows from the top.
  Picture capture() const;
  void present() { window_.swap(); }

 private:
  Window window_;
  SceneRenderer renderer_;
  std::unique_ptr<InterfacePass> interface_;
  FlatPainter painter_;
  DrivingHud hud_;
  DesktopInput input_;
};

// A player's click on the object: handed to the engine, which decides
// whether it reaches the button.
void click_object(Engine& engine, const SceneObject& target);

// Opens the running level's pause menu as its own pause button would;
// nothing where the scene has no pause button or it cannot be pressed now.
void pause_level(Engine& engine);

}  // namespace zd
