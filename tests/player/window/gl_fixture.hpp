#pragma once
// An OpenGL 3.3 context in a hidden window (SDL's offscreen driver when no
// display is set) with a framebuffer to draw into and read back. Pictures are written only when ZD_UI_SHOTS names a folder.
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.hpp"

namespace zd::testing {

class OffscreenGl {
 public:
  OffscreenGl(int width, int height);
  ~OffscreenGl();
  OffscreenGl(const OffscreenGl&) = delete;
  OffscreenGl& operator=(const OffscreenGl&) = delete;

  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void clear(Color c);
  // Reads the framebuffer; rows from the top.
  void read();
  // The pixel at window coordinates (top-left origin), after `read`.
  Color at(int x, int y) const;
  // Writes the last read picture as NAME.png into $ZD_UI_SHOTS, if set.
  void save(const std::string& name) const;

 private:
  int width_, height_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  std::vector<uint8_t> pixels_;
  std::string error_;
};

// Colours are close enough, channel by channel.
bool near(Color a, Color b, float tolerance = 0.06f);

}  // namespace zd::testing
