// Panels drawn in window pixels are cut into a flat inside and a rounded
// rim; the cut must not show. Each case draws the same panel whole (as a
// world rectangle is drawn) and cut, and compares every pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "player/ui_draw.hpp"
#include "player/window/gl_fixture.hpp"

namespace zd::ui {
namespace {

constexpr int kSize = 160;
const Color kBackdrop{0.2f, 0.3f, 0.4f, 1};

struct Pixels {
  std::vector<Color> c;
};

Pixels draw(testing::OffscreenGl& gl, UiDraw& d, text::GlyphAtlas& atlas, bool pixel_space,
            const std::function<void(UiDraw&)>& paint) {
  gl.clear(kBackdrop);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  d.pixel_space(pixel_space);
  paint(d);
  d.flush(UiDraw::pixels(kSize, kSize), atlas);
  d.pixel_space(true);
  glDisable(GL_BLEND);
  gl.read();
  Pixels p;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) p.c.push_back(gl.at(x, y));
  return p;
}

float worst_difference(const Pixels& a, const Pixels& b) {
  float worst = 0;
  for (size_t i = 0; i < a.c.size(); ++i)
    worst = std::max({worst, std::abs(a.c[i].r - b.c[i].r), std::abs(a.c[i].g - b.c[i].g),
                      std::abs(a.c[i].b - b.c[i].b)});
  return worst;
}

struct PanelCase {
  const char* name;
  Quad q;
  Color c;
  float radius, soft;
};

TEST(UiDrawCut, PanelsLookTheSameCutOrWhole) {
  testing::OffscreenGl gl(kSize, kSize);
  ASSERT_TRUE(gl.ok()) << gl.error();
  UiDraw d;
  text::GlyphAtlas atlas(64);
  const PanelCase cases[] = {
      {"square", {10, 10, 150, 150}, {0.9f, 0.1f, 0.1f, 1}, 0, 0},
      {"rounded", {10.5f, 20.25f, 149.5f, 120.75f}, {0.1f, 0.8f, 0.2f, 1}, 14, 0},
      {"see-through", {20, 20, 140, 100}, {1, 1, 1, 0.5f}, 10, 0},
      {"soft shadow", {30, 30, 130, 90}, {0, 0, 0, 0.35f}, 12, 3},
      {"too small to cut", {70, 70, 90, 84}, {0.3f, 0.3f, 0.9f, 1}, 6, 2},
  };
  for (const auto& k : cases) {
    auto paint = [&](UiDraw& u) { u.panel(k.q, k.c, k.radius, k.soft); };
    const Pixels whole = draw(gl, d, atlas, false, paint);
    const Pixels cut = draw(gl, d, atlas, true, paint);
    EXPECT_LE(worst_difference(whole, cut), 2.5f / 255) << k.name;
    // The panel was drawn at all: its centre differs from the backdrop.
    const Color centre = cut.c[static_cast<size_t>((k.q.y0 + k.q.y1) / 2) * kSize +
                               static_cast<size_t>((k.q.x0 + k.q.x1) / 2)];
    EXPECT_FALSE(testing::near(centre, kBackdrop, 0.02f)) << k.name;
  }
}

TEST(UiDrawCut, ACoveredShadowLeavesOutOnlyWhatItsPanelHides) {
  testing::OffscreenGl gl(kSize, kSize);
  ASSERT_TRUE(gl.ok()) << gl.error();
  UiDraw d;
  text::GlyphAtlas atlas(64);
  const Quad button{20, 40, 140, 100};
  auto paint = [&](bool covered) {
    return [&, covered](UiDraw& u) {
      u.panel({button.x0, button.y0 + 3, button.x1, button.y1 + 3}, {0, 0, 0, 0.35f}, 14, 3, covered);
      u.panel(button, {0.95f, 0.95f, 0.95f, 1}, 14);
    };
  };
  const Pixels full = draw(gl, d, atlas, true, paint(false));
  const Pixels covered = draw(gl, d, atlas, true, paint(true));
  EXPECT_LE(worst_difference(full, covered), 2.5f / 255);
  // The shadow still shows below the button.
  EXPECT_LT(covered.c[static_cast<size_t>(button.y1 + 3) * kSize + 80].r, kBackdrop.r - 0.03f);
}

// Flat panels laid exactly over each other are drawn as one; the picture
// must be the one that drawing them one after another gives.
TEST(UiDrawCut, StackedFlatPanelsBlendAsIfDrawnInTurn) {
  testing::OffscreenGl gl(kSize, kSize);
  ASSERT_TRUE(gl.ok()) << gl.error();
  UiDraw d;
  text::GlyphAtlas atlas(64);
  struct Layer {
    Quad q;
    Color c;
  };
  struct StackCase {
    const char* name;
    std::vector<Layer> layers;
  };
  const Quad whole{0, 0, kSize, kSize};
  const StackCase cases[] = {
      {"two flashes", {{whole, {1, 1, 1, 0.35f}}, {whole, {1, 1, 1, 0.35f}}}},
      {"dark over light", {{whole, {1, 0.9f, 0.2f, 0.5f}}, {whole, {0, 0, 0.1f, 0.6f}}}},
      {"see-through over opaque", {{{20, 20, 140, 140}, {0.1f, 0.7f, 0.3f, 1}}, {{20, 20, 140, 140}, {1, 0, 0, 0.25f}}}},
      {"three, then another place",
       {{whole, {0.2f, 0.2f, 0.9f, 0.3f}},
        {whole, {0.9f, 0.2f, 0.2f, 0.3f}},
        {whole, {0.2f, 0.9f, 0.2f, 0.3f}},
        {{40, 40, 120, 120}, {1, 1, 1, 0.5f}}}},
  };
  for (const auto& k : cases) {
    const Pixels together = draw(gl, d, atlas, true, [&](UiDraw& u) {
      for (const Layer& l : k.layers) u.panel(l.q, l.c, 0);
    });
    // Emptying the batch after each layer keeps it from joining the next.
    const Pixels in_turn = draw(gl, d, atlas, true, [&](UiDraw& u) {
      for (const Layer& l : k.layers) {
        u.panel(l.q, l.c, 0);
        u.flush(UiDraw::pixels(kSize, kSize), atlas);
      }
    });
    EXPECT_LE(worst_difference(together, in_turn), 2.5f / 255) << k.name;
    EXPECT_FALSE(testing::near(together.c[static_cast<size_t>(kSize / 2) * kSize + kSize / 2], kBackdrop, 0.05f))
        << k.name;
  }
}

}  // namespace
}  // namespace zd::ui
