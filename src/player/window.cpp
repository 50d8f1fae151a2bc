/*
 * Opens an SDL window with an OpenGL 3.3 core context and reports its size in pixels. The
 * constructor starts the subsystems, then makes the window, then the context; a failure at any
 * step undoes the earlier ones before throwing, since the destructor does not run for a half-built
 * object. The destructor releases them in reverse.
 */
#include "player/window.hpp"

#include <epoxy/gl.h>

#include <cstdlib>
#include <string_view>

namespace zd {

namespace {
std::string sdl_failure(const std::string& what) { return what + ": " + SDL_GetError(); }
}  // namespace

Window::Window(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
    throw WindowError(sdl_failure("cannot start SDL video"));
  // Without a display SDL falls back to drawing off screen, and the game
  // would run on with nothing to see or click; only a driver asked for by
  // name may do that.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver ? driver : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // A fallback driver passes only if SDL_VIDEODRIVER names exactly it; a list of drivers does not
  // match.
  if ((name == "offscreen" || name == "dummy" || name == "evdev") && !(asked && name == asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    throw WindowError("no display to open a window on (SDL found only its \"" + std::string(name) +
                      "\" driver; is DISPLAY or WAYLAND_DISPLAY set?)");
  }
  // SDL reads these when the window and context are created, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (!window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    throw WindowError(sdl_failure("cannot open a window"));
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    // The message is built before the cleanup, whose SDL calls could replace the error text.
    const std::string why = sdl_failure("cannot create an OpenGL 3.3 core context");
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    throw WindowError(why);
  }
  // Adaptive sync first: it tears a late frame instead of halving the rate.
  if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  // Set explicitly, as the driver's default may be to wait.
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
}

Window::~Window() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

Viewport Window::viewport() const {
  Viewport v;
  int pw = 0, ph = 0, ww = 0, wh = 0;
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  SDL_GetWindowSize(window_, &ww, &wh);
  // At least 1, so later divisions by the size hold even if SDL reports 0.
  v.width = std::max(pw, 1);
  v.height = std::max(ph, 1);
  // 2560 pixels across 1280 window units give 2.
  v.pixel_ratio = ww > 0 ? static_cast<float>(v.width) / static_cast<float>(ww) : 1.0f;
  return v;
}

bool Window::has_focus() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }

}  // namespace zd
