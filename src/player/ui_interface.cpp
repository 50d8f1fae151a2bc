#include "player/ui_interface.hpp"

#include "engine/engine.hpp"
#include "player/audio_game.hpp"
#include "player/ui_pass.hpp"

namespace zd {
namespace {

// The game's full interface and sound behind the player's hook. Everything
// bound to one engine is made afresh when another engine starts.
class GameInterface final : public InterfacePass {
 public:
  // A new engine may take the place of one that is gone at the same
  // address, so an engine counts as bound only while it carries our watcher.
  bool bound(Engine& engine) const { return engine_ == &engine && engine.browser().on_open; }

  void begin(Engine& engine) {
    // Hooks left in an earlier engine fall silent with their token.
    alive_ = std::make_shared<int>(0);
    audio_.reset();
    pass_.reset();
    // A scripted SDK means a scripted run: platform parts answer as in
    // scenarios and the person's own settings stay untouched.
    const bool scripted = engine.ads().mode() != AdsMode::Automatic;
    pass_ = std::make_unique<ui::UiPass>(ui::UiOptions{scripted});
    audio_ = std::make_unique<audio::GameAudio>(engine, audio::AudioOptions{scripted, true});
    const std::weak_ptr<int> alive = alive_;
    ui::NoticeBoard* board = &pass_->notices();
    engine.browser().on_open = [alive, board](const std::string& url, bool launched) {
      if (!alive.expired()) board->post((launched ? "Opening " : "Would open ") + url);
    };
    engine.android().on_started = [alive, board](const StartedIntent& i) {
      if (alive.expired()) return;
      board->post("Would open " + (i.data ? *i.data : i.package.value_or("an app")));
    };
    log_seen_ = 0;
    engine_ = &engine;
  }
  void draw(Engine& engine, const Viewport& v) override {
    if (!bound(engine)) begin(engine);
    const double frame = engine.config().frame;
    pass_->advance(engine, frame);
    audio_->frame(frame);
    post_errors(engine);
    pass_->draw(engine, v.width, v.height);
  }
  void draw_world(Engine& engine, const Viewport&, const Mat4& view_projection) override {
    if (!bound(engine)) begin(engine);
    pass_->draw_world(engine, view_projection.m);
  }
  SceneObject hit(Engine& engine, const Viewport& v, Vec2 pixel) override {
    if (!bound(engine)) begin(engine);
    return pass_->hit(engine, v.width, v.height, pixel);
  }
  bool handle_event(Engine& engine, const Viewport& v, const SDL_Event& e) override {
    if (!bound(engine)) begin(engine);
    if (pass_->handle_event(engine, v.width, v.height, e)) return true;
    if (auto said = audio_->handle_event(e)) {
      pass_->notices().post(*said);
      return true;
    }
    return false;
  }
  bool modal() const override { return pass_ && pass_->modal(); }
  void notice(std::string text) override {
    if (pass_) pass_->notices().post(std::move(text));
  }

 private:
  // Errors a person should see (a damaged store moved aside) become a
  // notice once each, besides the console line.
  void post_errors(Engine& engine) {
    const auto& lines = engine.log().lines();
    for (; log_seen_ < lines.size(); ++log_seen_)
      if (lines[log_seen_].rfind("error: ", 0) == 0) pass_->notices().post(lines[log_seen_].substr(7));
  }

  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::unique_ptr<ui::UiPass> pass_;
  std::unique_ptr<audio::GameAudio> audio_;
  Engine* engine_ = nullptr;
  size_t log_seen_ = 0;
};

}  // namespace

std::unique_ptr<InterfacePass> make_game_interface() { return std::make_unique<GameInterface>(); }

}  // namespace zd
