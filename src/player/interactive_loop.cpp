#include "player/interactive_loop.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "engine/devices.hpp"
#include "engine/engine.hpp"
#include "player/button_list.hpp"
#include "player/player.hpp"
#include "player/png_writer.hpp"

namespace zd {

namespace {
constexpr double kLongestFrame = 1.0 / 3.0;
constexpr double kShortestFrame = 1.0 / 240.0;
constexpr double kFastestRate = 1.0 / 144.0;

// The game goes to the background: what a phone does then, the player does
// too: the level pauses and the store is written out.
void to_background(Player& player, Engine& engine) {
  player.input().release_all();
  pause_level(engine);
  engine.store().flush();
}

// The next free shot-NNN.png of the folder, so earlier pictures stay.
std::filesystem::path next_shot(const std::filesystem::path& folder) {
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "shot-%03d.png", n);
    std::error_code ec;
    const auto file = folder / name;
    if (!std::filesystem::exists(file, ec) || n >= 99999) return file;
  }
}

void save_shot(Player& player, Engine& engine, const std::filesystem::path& folder) {
  const auto file = next_shot(folder.empty() ? std::filesystem::path(".") : folder);
  try {
    write_png(file, player.capture());
    player.interface().notice("saved " + file.string());
  } catch (const PngError& e) {
    engine.log().error(e.what());
    player.interface().notice(e.what());
  }
}
}  // namespace

double capped_frame_seconds(double measured) {
  if (!(measured > 0)) return kShortestFrame;
  return std::clamp(measured, kShortestFrame, kLongestFrame);
}

int run_interactive(Player& player, Engine& engine, const LoopOptions& options) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto last = start;
  SceneObject pressed;
  bool quit = false;
  std::optional<ButtonListFile> buttons;
  if (!options.buttons_file.empty()) buttons.emplace(options.buttons_file);
  while (!quit && !engine.quit_requested()) {
    const auto now = Clock::now();
    const double frame = capped_frame_seconds(std::chrono::duration<double>(now - last).count());
    last = now;
    if (options.seconds > 0 && std::chrono::duration<double>(now - start).count() >= options.seconds) break;

    const Viewport viewport = player.viewport();
    bool shot = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // SDL turns SIGINT and SIGTERM into this event too, so they end the
      // game the orderly way.
      if (e.type == SDL_QUIT) {
        quit = true;
        continue;
      }
      // SDL's own word that the app goes to the background (a phone's home
      // button) means the same as a window going out of sight.
      if ((e.type == SDL_WINDOWEVENT &&
           (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)) ||
          e.type == SDL_APP_WILLENTERBACKGROUND) {
        to_background(player, engine);
        continue;
      }
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12 && !e.key.repeat) {
        shot = true;
        continue;
      }
      if (player.interface().handle_event(engine, viewport, e)) continue;
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) pause_level(engine);
      if (e.type == SDL_KEYDOWN && !e.key.repeat && options.on_skip &&
          (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER))
        options.on_skip(engine);
      if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT)
        pressed = player.interface().hit(engine, viewport,
                                         {static_cast<float>(e.button.x) * viewport.pixel_ratio,
                                          static_cast<float>(e.button.y) * viewport.pixel_ratio});
      // A click is a press and a release on the same button, as on a phone;
      // SDL hands touches over as these mouse events too.
      if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
        const SceneObject released = player.interface().hit(
            engine, viewport,
            {static_cast<float>(e.button.x) * viewport.pixel_ratio, static_cast<float>(e.button.y) * viewport.pixel_ratio});
        if (pressed && released == pressed) click_object(engine, pressed);
        pressed = {};
      }
      player.input().handle(e, viewport);
    }
    if (quit || engine.quit_requested()) break;

    engine.devices().input.set_state(player.input().take_state());
    engine.set_frame_length(frame);
    engine.run_frame();
    if (options.after_frame) options.after_frame(engine);
    player.draw(engine);
    if (shot) save_shot(player, engine, options.shots);
    player.present();
    if (buttons) buttons->update(engine, player.viewport());

    if (options.limit_rate) {
      const double spent = std::chrono::duration<double>(Clock::now() - now).count();
      if (spent < kFastestRate) std::this_thread::sleep_for(std::chrono::duration<double>(kFastestRate - spent));
    }
  }
  engine.store().flush();
  return 0;
}

}  // namespace zd
