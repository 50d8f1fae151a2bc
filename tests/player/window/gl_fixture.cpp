/*
 * Sets up a hidden window, an OpenGL 3.3 core context and a framebuffer with colour and depth,
 * then turns what was drawn there into pixels a test can check. The constructor stops at the first
 * failure and leaves the reason in error_, with context_ still null. Drawing is followed by
 * read(), which copies the framebuffer into pixels_; at() and save() work from that copy, so they
 * show the picture as of the last read.
 */
#include "player/window/gl_fixture.hpp"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace zd::testing {

OffscreenGl::OffscreenGl(int width, int height) : width_(width), height_(height) {
  // Under a virtual display the window system's driver is used; without one,
  // the offscreen driver gives the same software renderer through EGL.
  const char* display = std::getenv("DISPLAY");
  // SDL picks its video driver while the subsystem starts, so the hint has to come first.
  if (!display || !*display) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("SDL video: ") + SDL_GetError();
    return;
  }
  // The attributes apply to windows and contexts created after them, so they are set before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window_) {
    error_ = std::string("window: ") + SDL_GetError();
    return;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = std::string("GL context: ") + SDL_GetError();
    return;
  }
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &color_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  // The framebuffer stays bound from here on, so clear, the test's drawing and read all act on it
  // as long as nothing else is bound.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  glViewport(0, 0, width, height);
}

OffscreenGl::~OffscreenGl() {
  // The GL objects need their context to be deleted, and the context goes before its window.
  if (context_) {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenGl::clear(Color c) {
  glClearColor(c.r, c.g, c.b, c.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void OffscreenGl::read() {
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  // at() and save() count on rows of exactly width_ * 4 bytes, so no padding may be added.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
}

Color OffscreenGl::at(int x, int y) const {
  // Outside the picture, or before any read, the answer is -1 in each channel, which no real pixel
  // can have.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return {-1, -1, -1, -1};
  // GL stores the bottom row first, so y is flipped: in a 10 x 4 picture, (2, 0) lies in stored
  // row 3, at byte (3 * 10 + 2) * 4 = 128.
  const size_t i = (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

void OffscreenGl::save(const std::string& name) const {
  const char* dir = std::getenv("ZD_UI_SHOTS");
  if (!dir || !*dir || pixels_.empty()) return;
  std::filesystem::create_directories(dir);
  const std::string path = std::string(dir) + "/" + name + ".png";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a nonzero value, which skips the writing and
  // goes on to the cleanup below.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_set_IHDR(png, info, width_, height_, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height_; ++y)
      png_write_row(png, &pixels_[static_cast<size_t>(height_ - 1 - y) * width_ * 4]);
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

bool near(Color a, Color b, float t) {
  // Alpha is left out of the comparison. A tolerance of 0.06 lets a channel differ by 15 of 255
  // steps, but not 16.
  return std::fabs(a.r - b.r) <= t && std::fabs(a.g - b.g) <= t && std::fabs(a.b - b.b) <= t;
}

}  // namespace zd::testing
