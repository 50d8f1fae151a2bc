// The interface as drawn: facts about the pixels of small scenes and of the
// game's main menu, drawn by the interface pass into an offscreen picture.
#include <gtest/gtest.h>

#include "app/components.hpp"
#include "engine/engine.hpp"
#include "player/window/gl_fixture.hpp"
#include "player/ui_pass.hpp"
#include "support/test_engine.hpp"

namespace zd::ui {
namespace {

using zd::testing::near;

// The clear colour doubles as the mark for "nothing drawn here", so the colours in the scenes must
// stay well apart from it.
const Color kBackdrop{0.1f, 0.2f, 0.3f, 1};

// The pivot is in the middle, so a position names the rectangle's centre. On the canvas that is an
// offset from the centre with y up, while picture rows count downward: (-400, 200) lands at window
// (640 - 400, 360 - 200) = (240, 160).
Json rect(float w, float h) { return {{"size", {w, h}}, {"pivot", {0.5, 0.5}}}; }

// The order is part of the contract: tests reach the canvas as handle(0) and the field as its
// children()[2], so a new object belongs after these, or those indexes must change too.
Json fixture() {
  Json children = Json::array();
  children.push_back({{"name", "go"}, {"rect", rect(200, 80)}, {"position", {-400, 200, 0}},
                      {"button", {{"color", {0.9, 0.2, 0.2, 1}}}}, {"text", "Go"}});
  // Same colour and size as "go", so a difference between the two in the picture comes from the
  // interactable flag alone.
  children.push_back({{"name", "locked"}, {"rect", rect(200, 80)}, {"position", {0, 200, 0}},
                      {"button", {{"color", {0.9, 0.2, 0.2, 1}}, {"interactable", false}}}});
  children.push_back({{"name", "field"}, {"rect", rect(600, 80)}, {"position", {0, 0, 0}},
                      {"input", {{"text", ""}}}});
  // Half of the 400 pixels is filled, from x 440 to 640; the slider test samples one point on each
  // side of that edge.
  children.push_back({{"name", "volume"}, {"rect", rect(400, 20)}, {"position", {0, -200, 0}},
                      {"slider", {{"value", 0.5}, {"fill", {0.1, 0.9, 0.1, 1}}}}});
  Json canvas = {{"name", "canvas"}, {"rect", rect(1280, 720)}, {"children", children}};
  Json bar = {{"name", "bar"},
              {"rect", {{"size", {2, 1}}, {"pivot", {0.5, 0.5}}, {"world", true}}},
              {"sprite", {{"color", {1, 0.5, 0, 1}}}}};
  return {{"objects", Json::array({canvas, bar})}};
}

class UiPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so no test draws without a working GL
    // context.
    ASSERT_TRUE(gl.ok()) << gl.error();
    pass = std::make_unique<UiPass>(UiOptions{true});
  }
  // Loads the scene under the name "main" and keeps the engine in the fixture; the reference
  // returned is good until the next start or the end of the test.
  Engine& start(const Json& scene, PlatformParts parts = testing::test_parts()) {
    game.add_scene("main", scene);
    engine = std::make_unique<Engine>(types, game.data(), std::move(parts));
    EXPECT_FALSE(engine->load_scene_now("main"));
    return *engine;
  }
  // Draws one interface frame and reads it back for gl.at. It advances the pass by 0.02 s but does
  // not run the engine, so a test that needs game time to move calls run_frame itself.
  void draw() {
    gl.clear(kBackdrop);
    pass->advance(*engine, 0.02);
    pass->draw(*engine, gl.width(), gl.height());
    gl.read();
  }
  // World rectangles through a camera that maps world x and y in [-4, 4]
  // onto the picture: 160 pixels a unit across, 90 up.
  void draw_world() {
    gl.clear(kBackdrop);
    // Purely a diagonal scale with w left at 1: no perspective, and the same matrix whether read
    // by rows or by columns. World x = 4 gives 4 * 0.25 = 1, the picture's right edge.
    const std::array<float, 16> vp{0.25f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.1f, 0, 0, 0, 0, 1};
    pass->draw_world(*engine, vp);
    gl.read();
  }
  // Goes in as an SDL event, the way a real pointer would; the picture shows the hover only after
  // another draw.
  void move_pointer(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    pass->handle_event(*engine, gl.width(), gl.height(), e);
  }
  // Columns holding dark ink inside the box, from the left.
  std::pair<int, int> ink_columns(int x0, int y0, int x1, int y1) const {
    int lo = -1, hi = -1;
    for (int x = x0; x < x1; ++x)
      for (int y = y0; y < y1; ++y)
        if (gl.at(x, y).r < 0.4f) {
          if (lo < 0) lo = x;
          hi = x;
          // One dark pixel settles a column; the scan goes on with the next.
          break;
        }
    return {lo, hi};
  }

  // Members are destroyed in reverse order: the pass goes first, then the engine, then the game
  // and types it was built from, and the GL context last. Keep this order when adding members.
  zd::testing::OffscreenGl gl{1280, 720};
  TypeRegistry types;
  zd::testing::TestGame game;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<UiPass> pass;
};

TEST_F(UiPassTest, ButtonsShowTheirColourHoverAndLockedStates) {
  start(fixture());
  draw();
  gl.save("buttons");
  // "go" spans x 140..340, y 120..200 (window, y down); its label is centred.
  const Color normal = gl.at(160, 160);
  EXPECT_TRUE(near(normal, {0.9f, 0.2f, 0.2f, 1})) << normal.r << " " << normal.g << " " << normal.b;
  // The button's green is 0.2, so green above 0.8 in this box around its centre (240, 160) can
  // only come from the label.
  int label = 0;
  for (int x = 200; x < 280; ++x)
    for (int y = 140; y < 180; ++y) label += gl.at(x, y).g > 0.8f;
  EXPECT_GT(label, 30) << "white label pixels on the red button";
  const Color locked = gl.at(560, 160);
  EXPECT_FALSE(near(locked, normal, 0.15f)) << "a button that cannot be clicked looks different";
  EXPECT_LT(locked.r - locked.g, normal.r - normal.g) << "and greyer";
  move_pointer(160, 160);
  draw();
  const Color hovered = gl.at(160, 160);
  EXPECT_GT(hovered.g, normal.g + 0.1f) << "hover lightens";
  EXPECT_EQ(pass->hit(*engine, gl.width(), gl.height(), {160, 160}).name(), "go");
  // A locked button is still found by hit; only the point over empty canvas answers with no
  // object.
  EXPECT_EQ(pass->hit(*engine, gl.width(), gl.height(), {560, 160}).name(), "locked");
  EXPECT_FALSE(pass->hit(*engine, gl.width(), gl.height(), {20, 700}));
}

TEST_F(UiPassTest, PersianTypedIntoAFieldGrowsLeftwardFromItsFirstLetter) {
  start(fixture());
  // The field spans x 340..940, y 320..400.
  const SceneObject field = engine->world().handle(0).children()[2];
  ASSERT_EQ(field.name(), "field");
  pass->focus_on(field);
  pass->type(*engine, "\u0633");  // the first letter alone
  draw();
  const auto first = ink_columns(350, 330, 930, 390);
  // Typing adds to the text already there, so the field now holds both calls' letters in logical
  // order, whatever side they are drawn on.
  pass->type(*engine, "\u0644\u0627\u0645 \u062F\u0648\u0633\u062A");  // "سلام دوست"
  draw();
  gl.save("persian-input");
  const auto whole = ink_columns(350, 330, 930, 390);
  EXPECT_EQ(field.part<InputField>()->text, "\u0633\u0644\u0627\u0645 \u062F\u0648\u0633\u062A");
  ASSERT_GT(first.first, 0);
  ASSERT_GT(whole.first, 0);
  // Compares right-most ink columns: the first letter must hold its place within 3 pixels while
  // the left-most column moves more than 60 away.
  EXPECT_NEAR(whole.second, first.second, 3) << "the first letter stays right-most";
  EXPECT_LT(whole.first, first.first - 60) << "later letters extend to the left";
  EXPECT_GT(first.second, 880) << "right-to-left text starts at the field's right side";
}

TEST_F(UiPassTest, LatinTypedIntoAFieldGrowsRightward) {
  start(fixture());
  pass->focus_on(engine->world().handle(0).children()[2]);
  pass->type(*engine, "W");
  draw();
  const auto first = ink_columns(350, 330, 930, 390);
  pass->type(*engine, "ord 42");
  draw();
  const auto whole = ink_columns(350, 330, 930, 390);
  EXPECT_NEAR(whole.first, first.first, 3);
  EXPECT_GT(whole.second, first.second + 60);
  EXPECT_LT(first.first, 400);
}

TEST_F(UiPassTest, SliderFillsToItsValue) {
  start(fixture());
  draw();
  // "volume" spans x 440..840 at y 560; its value is a half.
  EXPECT_TRUE(near(gl.at(500, 560), {0.1f, 0.9f, 0.1f, 1}));
  EXPECT_FALSE(near(gl.at(780, 560), {0.1f, 0.9f, 0.1f, 1}, 0.3f));
}

TEST_F(UiPassTest, WorldRectanglesFollowTheCamera) {
  start(fixture());
  draw_world();
  // The 2 x 1 bar at the origin covers a quarter of the width around the centre.
  EXPECT_TRUE(near(gl.at(640, 360), {1, 0.5f, 0, 1}));
  // The bar is 2 * 160 = 320 pixels wide and 90 tall, so it spans x 480..800 and y 315..405: 780
  // is inside, while 830 and row 280 are outside.
  EXPECT_TRUE(near(gl.at(640 + 140, 360), {1, 0.5f, 0, 1}));
  EXPECT_TRUE(near(gl.at(640 + 190, 360), kBackdrop));
  EXPECT_TRUE(near(gl.at(640, 360 - 80), kBackdrop));
}

// A 300 x 60 button turned upright at the centre, and on a world plane a
// 1.6 x 0.4 bar turned the same way.
Json turned_fixture() {
  Json button = {{"name", "turned"},
                 {"rect", rect(300, 60)},
                 {"rotation", {0, 0, 90}},
                 {"button", {{"color", {0.9, 0.2, 0.2, 1}}}},
                 {"text", "Go"}};
  Json canvas = {{"name", "canvas"}, {"rect", rect(1280, 720)}, {"children", Json::array({button})}};
  Json bar = {{"name", "bar"}, {"rect", rect(1.6, 0.4)}, {"rotation", {0, 0, 90}},
              {"sprite", {{"color", {1, 0.5, 0, 1}}}}};
  // Only the parent is marked as a world rectangle; the bar is an ordinary child measured in the
  // plane's units. The plane has no sprite, so the orange in the picture is the bar's.
  Json plane = {{"name", "plane"},
                {"rect", {{"size", {2, 2}}, {"pivot", {0.5, 0.5}}, {"world", true}}},
                {"children", Json::array({bar})}};
  return {{"objects", Json::array({canvas, plane})}};
}

TEST_F(UiPassTest, TurnedButtonIsDrawnAndClickedWhereItStands) {
  start(turned_fixture());
  draw();
  gl.save("turned-button");
  // Turned, the button spans x 610..670 and y 210..510.
  const Color red{0.9f, 0.2f, 0.2f, 1};
  // Unturned, the button would span x 490..790 and y 330..390. The two end points lie outside that
  // and the two side points inside it, so a turn ignored by either drawing or clicking fails the
  // case.
  struct Case {
    int x, y;
    bool button;
  } cases[] = {
      {640, 225, true},   // near its top end
      {640, 495, true},   // near its bottom end
      {760, 360, false},  // inside where it lay before it turned
      {530, 360, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(near(gl.at(c.x, c.y), red), c.button) << c.x << "," << c.y;
    EXPECT_EQ(pass->hit(*engine, gl.width(), gl.height(), {float(c.x), float(c.y)}).name(),
              c.button ? "turned" : "")
        << c.x << "," << c.y;
  }
  // The label turns with it: its white ink lies inside the upright strip.
  int inside = 0, outside = 0;
  // The box reaches 50 pixels past the strip on both sides, so label ink spilling out of the
  // button is counted as outside.
  for (int y = 300; y < 420; ++y)
    for (int x = 560; x < 720; ++x) {
      const Color c = gl.at(x, y);
      if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f) (x >= 610 && x < 670 ? inside : outside)++;
    }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
}

TEST_F(UiPassTest, TurnedWorldRectanglesTurnOnTheirPlane) {
  start(turned_fixture());
  draw_world();
  // Upright the bar is 0.4 across (64 pixels) and 1.6 tall (144 pixels).
  const Color orange{1, 0.5f, 0, 1};
  EXPECT_TRUE(near(gl.at(640, 360), orange));
  // Row 300 is inside the upright bar (288..432) but would miss the flat one (342..378); columns
  // 690 and 740 below are the reverse, as the flat bar would reach x 768.
  EXPECT_TRUE(near(gl.at(640, 360 - 60), orange));
  EXPECT_TRUE(near(gl.at(640 + 50, 360), kBackdrop));
  EXPECT_TRUE(near(gl.at(640 + 100, 360), kBackdrop));
}

TEST_F(UiPassTest, AnAdvertCoversTheScreenWhileShown) {
  start(fixture());
  engine->ads().script_load("reward");
  engine->run_frame();
  engine->ads().show("reward");
  ASSERT_TRUE(engine->ads().showing());
  draw();
  gl.save("advert");
  EXPECT_TRUE(pass->modal());
  // Four corners plus the middle of "go", whose red must be gone under the cover.
  for (auto [x, y] : {std::pair{5, 5}, {1275, 5}, {5, 715}, {1275, 715}, {160, 160}})
    EXPECT_TRUE(near(gl.at(x, y), {0.02f, 0.02f, 0.04f, 1})) << x << "," << y;
  EXPECT_FALSE(pass->hit(*engine, gl.width(), gl.height(), {160, 160})) << "the game's buttons are covered";
  int bright = 0;
  // Takes 98 samples along the middle row; the cover's own colour is far too dark to count as
  // bright.
  for (int x = 300; x < 980; x += 7) bright += gl.at(x, 360).r > 0.5f || gl.at(x, 360).b > 0.5f;
  EXPECT_GT(bright, 20) << "the advertisement's picture shows";
  engine->ads().script_close("reward", true);
  engine->run_frame();
  draw();
  EXPECT_FALSE(pass->modal());
  EXPECT_TRUE(near(gl.at(160, 160), {0.9f, 0.2f, 0.2f, 1}));
}

TEST_F(UiPassTest, ClosingTheOverlayBeforeTheEndForfeitsTheReward) {
  PlatformParts parts = testing::test_parts();
  parts.ads = {AdsMode::Automatic, {0.02, 1.0, false, true}};
  start(fixture(), std::move(parts));
  AdsSdk& ads = engine->ads();
  std::vector<bool> closes;
  const AdListenerRef l = ads.create_listener();
  l->rewarded_closed.add({nullptr, "test"}, [&](const AdReward& r) { closes.push_back(r.rewarded); });
  ads.add_listener(l);
  // Loads, shows and closes one advertisement after the given number of frames. A failed ASSERT
  // leaves only this lambda, not the test, which then also fails on the missing entry in closes.
  const auto watch = [&](int frames) {
    ads.configure("app");
    ads.prepare_rewarded("reward");
    for (int i = 0; i < 5 && !ads.is_loaded("reward"); ++i) engine->run_frame();
    ASSERT_TRUE(ads.is_loaded("reward"));
    ads.show("reward");
    for (int i = 0; i < frames; ++i) {
      engine->run_frame();
      draw();
    }
    gl.save(frames < 10 ? "advert-skip" : "advert-close");
    // The button sits at the top-right corner.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 1280 - 60;
    press.button.y = 48;
    EXPECT_TRUE(pass->handle_event(*engine, gl.width(), gl.height(), press));
    engine->run_frame();
    draw();
  };
  watch(5);  // 0.1 s of 1 s
  // 60 frames make 1.2 s, past the advertisement's 1 s, so the same button now closes it with the
  // reward earned.
  watch(60);
  // Comparing the whole list checks the order too, and that each showing reported its close
  // exactly once.
  EXPECT_EQ(closes, (std::vector<bool>{false, true}));
  EXPECT_FALSE(pass->modal());
}

TEST(UiPassGameTest, MainMenuPlayButtonShowsItsColourAndText) {
  zd::testing::OffscreenGl gl(1280, 720);
  ASSERT_TRUE(gl.ok()) << gl.error();
  TypeRegistry types;
  // The real game's scenes need the full set of components, unlike the fixture's registry, which
  // is left as constructed; it is filled before the engine is built on it.
  register_all_components(types);
  Engine engine(types, GameData::load(ZD_GAME_DIR), testing::test_parts());
  ASSERT_FALSE(engine.load_scene_now("maine menu"));
  UiPass pass(UiOptions{true});
  gl.clear(kBackdrop);
  pass.advance(engine, 0.02);
  pass.draw(engine, 1280, 720);
  gl.read();
  gl.save("main-menu");
  // The play button: 240 x 64 at (0, 60) from the centre, so x 520..760, y 268..332.
  EXPECT_TRUE(near(gl.at(530, 300), {1, 1, 1, 1}));
  EXPECT_TRUE(near(gl.at(750, 300), {1, 1, 1, 1}));
  EXPECT_TRUE(near(gl.at(510, 300), kBackdrop)) << "nothing drawn beside it";
  // The box lies inside the white button, so the backdrop, dark in red as well, cannot be taken
  // for letters.
  int ink = 0;
  for (int x = 600; x < 680; ++x)
    for (int y = 285; y < 315; ++y) ink += gl.at(x, y).r < 0.3f;
  EXPECT_GT(ink, 60) << "the dark word Play on the white button";
  EXPECT_TRUE(pass.text_error().empty()) << pass.text_error();
}

}  // namespace
}  // namespace zd::ui
