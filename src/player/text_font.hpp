#pragma once
// One font file opened through FreeType, with the HarfBuzz font that shapes
// text in it. Sizes are whole pixels; the face is set to a size on demand.
#include <memory>
#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace zd::text {

class Font {
 public:
  // Opens the font file; nullptr with `error` set when it cannot be read.
  static std::unique_ptr<Font> open(const std::string& path, std::string& error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Sets the face (and the shaping font) to `pixels` tall em squares.
  void set_size(int pixels);
  int size() const { return size_; }
  // Line metrics at the current size, in pixels.
  float ascent() const;
  float descent() const;  // positive, below the baseline
  bool has_char(char32_t c) const;

  FT_FaceRec_* face() const { return face_; }
  hb_font_t* shaping() const { return hb_; }
  const std::string& path() const { return path_; }

 private:
  Font() = default;
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  hb_font_t* hb_ = nullptr;
  int size_ = 0;
  std::string path_;
};

// The interface font: the first of the known Debian font files that opens.
// Answers nullptr with `error` naming what was tried when none does.
std::unique_ptr<Font> open_interface_font(std::string& error, bool bold = false);

}  // namespace zd::text
