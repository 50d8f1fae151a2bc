#include "player/player.hpp"

#include <epoxy/gl.h>
#include <malloc.h>

#include "engine/devices.hpp"
#include "engine/engine.hpp"
#include "flow/menugame.hpp"

namespace zd {

namespace {
// A software rasteriser gathers each frame's triangles in fresh blocks and
// frees them when the frame is shown; with the C library's default the
// freed top of the heap goes back to the system every frame and comes back
// as page faults in the next one (about 40 a frame). The player keeps what
// it freed, up to a bound.
bool keep_freed_memory() {
  constexpr int kKeep = 64 << 20;
  return mallopt(M_TRIM_THRESHOLD, kKeep) == 1;
}
}  // namespace

Player::Player(const WindowOptions& options) : window_(options), interface_(make_interface_pass()) {
  keep_freed_memory();
}

Player::~Player() = default;

void Player::draw(Engine& engine) {
  const Viewport v = viewport();
  engine.devices().input.set_screen(v.width, v.height);
  renderer_.draw(engine, v, interface_.get());
  // Hands the 3D picture to the rasteriser now: a software one fills it on
  // its own threads while this one builds the interface, instead of
  // starting on everything at the swap.
  glFlush();
  // Under the game's own interface, so its menus cover the HUD.
  if (const auto facts = hud_.read(engine)) hud_.draw(painter_, v, *facts);
  interface_->draw(engine, v);
}

Picture Player::capture() const {
  const Viewport v = viewport();
  Picture p;
  p.width = v.width;
  p.height = v.height;
  p.rgba.resize(static_cast<size_t>(v.width) * static_cast<size_t>(v.height) * 4);
  std::vector<uint8_t> bottom_up(p.rgba.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, v.width, v.height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  const size_t row = static_cast<size_t>(v.width) * 4;
  for (int y = 0; y < v.height; ++y)
    std::copy_n(bottom_up.data() + row * static_cast<size_t>(v.height - 1 - y), row,
                p.rgba.data() + row * static_cast<size_t>(y));
  // The window has no use for alpha; a picture file should not show holes.
  for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  return p;
}

void click_object(Engine& engine, const SceneObject& target) {
  const ClickResult r = engine.click(target);
  // A person clicking a disabled button needs no message; a developer
  // wondering why may find it in the log.
  if (!r.delivered && !r.ignored.empty()) engine.log().info("click ignored: " + r.ignored);
}

void pause_level(Engine& engine) {
  for (Component* c : engine.world().live_components())
    if (auto* menu = dynamic_cast<menugame*>(c)) {
      const SceneObject pause = menu->stopb.object();
      if (pause && pause.active_in_hierarchy() && pause.part<Button>() && pause.part<Button>()->interactable)
        click_object(engine, pause);
      return;
    }
}

}  // namespace zd
