/*
 * Opens a font file for two users at once: FreeType, which renders glyphs, and HarfBuzz, which
 * shapes text on the same face. Both share one current size, so callers set it before they
 * measure, shape or render.
 */
#include "player/text_font.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

namespace zd::text {

std::unique_ptr<Font> Font::open(const std::string& path, std::string& error) {
  std::unique_ptr<Font> f(new Font());
  f->path_ = path;
  if (FT_Init_FreeType(&f->library_) != 0) {
    // Nulled so that the destructor, which runs on this early return, skips what was never
    // created.
    f->library_ = nullptr;
    error = "FreeType could not start";
    return nullptr;
  }
  if (FT_New_Face(f->library_, path.c_str(), 0, &f->face_) != 0) {
    f->face_ = nullptr;
    error = "cannot read the font " + path;
    return nullptr;
  }
  // The face needs a size before HarfBuzz reads its scale from it.
  f->set_size(16);
  f->hb_ = hb_ft_font_create_referenced(f->face_);
  // The atlas renders with the same light hinting, so advances fit the bitmaps.
  hb_ft_font_set_load_flags(f->hb_, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT);
  return f;
}

// Released in reverse order of creation, since the face belongs to the library.
Font::~Font() {
  if (hb_) hb_font_destroy(hb_);
  if (face_) FT_Done_Face(face_);
  if (library_) FT_Done_FreeType(library_);
}

void Font::set_size(int pixels) {
  pixels = pixels < 1 ? 1 : pixels;
  // size_ starts at 0, so the first call always gets through.
  if (pixels == size_) return;
  size_ = pixels;
  FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixels));
  if (hb_) hb_ft_font_changed(hb_);
}

// FreeType counts in 64ths of a pixel: 960 is 15 pixels.
float Font::ascent() const { return face_->size->metrics.ascender / 64.0f; }
float Font::descent() const { return -face_->size->metrics.descender / 64.0f; }
bool Font::has_char(char32_t c) const { return FT_Get_Char_Index(face_, c) != 0; }

std::unique_ptr<Font> open_interface_font(std::string& error, bool bold) {
  // DejaVu Sans covers Latin, Cyrillic, Greek, Hebrew and Arabic with Persian
  // letters, with the OpenType tables HarfBuzz needs for joining forms.
  const char* regular[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
  // Bold falls back to the regular face.
  const char* heavy[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                         "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
  std::string tried;
  auto try_all = [&](auto& list) -> std::unique_ptr<Font> {
    for (const char* p : list) {
      std::string e;
      if (auto f = Font::open(p, e)) return f;
      tried += (tried.empty() ? "" : "; ") + e;
    }
    return nullptr;
  };
  auto f = bold ? try_all(heavy) : try_all(regular);
  if (!f) error = "no interface font (install fonts-dejavu-core): " + tried;
  return f;
}

}  // namespace zd::text
