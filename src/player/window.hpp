#pragma once
// The player's SDL window with its OpenGL 3.3 core context.
#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "player/viewport.hpp"

namespace zd {

class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Zolmandrive";
};

class Window {
 public:
  // Throws WindowError naming what SDL or the driver refused.
  explicit Window(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return window_; }
  // The drawable size now (it changes with resizes and display moves).
  Viewport viewport() const;
  void swap() const { SDL_GL_SwapWindow(window_); }
  bool has_focus() const;

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace zd
