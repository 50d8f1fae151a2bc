/*
 * Lists the scene's buttons as text lines of name, position and state, and keeps a file in step
 * with that list. `describe_buttons` lays out the interface afresh and tests each button at its
 * own centre; `ButtonListFile::update` writes the result only when it differs from the last text
 * written.
 */
#include "player/button_list.hpp"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <map>

#include "engine/engine.hpp"
#include "engine/scene_builder.hpp"
#include "player/advert_overlay.hpp"
#include "player/ui_layout.hpp"

namespace zd {

std::string describe_buttons(Engine& engine, const Viewport& viewport) {
  // Keyed by index and generation together, so an id matches only the very object it was given to.
  // A button without an id goes by its object name.
  std::map<std::pair<uint32_t, uint32_t>, std::string> ids;
  if (const SceneContext* ctx = engine.scene_context())
    for (const auto& [id, object] : ctx->ids) ids.emplace(std::pair{object.index(), object.generation()}, id);
  const auto items = ui::layout(engine.world());
  const ui::Viewport fit = ui::Viewport::fit(viewport.width, viewport.height);
  const float ratio = viewport.pixel_ratio > 0 ? viewport.pixel_ratio : 1.0f;
  std::string out;
  for (const auto& item : items) {
    if (item.world_root || !item.object.part<Button>()) continue;
    const Vec2 centre = item.box.centre();
    const ui::Hit hit = ui::hit_test(items, centre);
    // A button counts as covered when the hit at its centre finds another button or none.
    const char* state = hit.button != item.object ? "covered" : hit.interactable() ? "ready" : "disabled";
    const auto id = ids.find({item.object.index(), item.object.generation()});
    std::string name = id != ids.end() ? id->second : item.object.name();
    // A space would split the line for a reader that goes by words.
    for (char& c : name)
      if (c == ' ' || c == '\n' || c == '\t') c = '_';
    // Positions are divided by the pixel ratio: at ratio 2, drawable pixel (640, 360) is listed as
    // 320 180.
    const Vec2 at = fit.to_window(centre);
    out += fmt::format("{} {} {} {}\n", name, std::lround(at.x / ratio), std::lround(at.y / ratio), state);
  }
  // The advert overlay covers the scene's buttons while it shows; its close
  // button is where a person would end it once the countdown is over.
  if (engine.ads().showing()) {
    const ui::Quad b = ui::advert_button(viewport.width, fit.scale, true);
    out += fmt::format("advert-close {} {} ready\n", std::lround((b.x0 + b.x1) * 0.5f / ratio),
                       std::lround((b.y0 + b.y1) * 0.5f / ratio));
  }
  return out;
}

void ButtonListFile::update(Engine& engine, const Viewport& viewport) {
  std::string now = describe_buttons(engine, viewport);
  if (now == written_) return;
  const auto temp = std::filesystem::path(file_.string() + ".new");
  {
    // The text goes to a neighbouring file that is then renamed over the real one, so a reader
    // does not meet a half-written list. The inner block closes the stream before the rename.
    std::ofstream f(temp, std::ios::binary | std::ios::trunc);
    f << now;
    // Flushing brings out write errors that buffering would hide. `failed_` limits the log to one
    // warning, while `written_` stays as it was, so the next call tries again.
    if (!f.flush()) {
      if (!failed_) engine.log().warning("cannot write the button list " + file_.string());
      failed_ = true;
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file_, ec);
  if (ec) {
    if (!failed_) engine.log().warning("cannot write the button list " + file_.string() + ": " + ec.message());
    failed_ = true;
    return;
  }
  written_ = std::move(now);
}

}  // namespace zd
