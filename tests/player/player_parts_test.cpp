// Small parts of the desktop player that need no window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/play_command.hpp"
#include "player/interactive_loop.hpp"
#include "player/png_writer.hpp"
#include "player/quality.hpp"

namespace zd {
namespace {

// Checks four independent parts: the limit on frame time, the reading of a window size, the
// quality levels, and writing and reading PNG files. The first three are plain function calls
// compared with tables or with each other. The PNG tests use a fixture that gives each test a
// folder on disk and removes it afterwards.
TEST(FrameTime, StallsAreCutToAThirdOfASecond) {
  struct Case {
    double measured, wanted;
  };
  // Zero, negative and not-a-number times all become 1/240 of a second, while infinity counts as a
  // long stall and becomes 1/3.
  for (const Case c : {Case{0.016, 0.016}, Case{0.2, 0.2}, Case{0.5, 1.0 / 3}, Case{3600, 1.0 / 3},
                       Case{1.0 / 240, 1.0 / 240}, Case{0, 1.0 / 240}, Case{-1, 1.0 / 240},
                       Case{std::nan(""), 1.0 / 240}, Case{INFINITY, 1.0 / 3}})
    EXPECT_DOUBLE_EQ(capped_frame_seconds(c.measured), c.wanted) << c.measured;
}

TEST(WindowSize, ReadsWidthByHeight) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  };
  // 64 is accepted and 63 is not. The text must match to its end, so "1280x720x2" fails, and
  // 99999999999 does not fit a 32-bit int.
  for (const Case c : {Case{"1280x720", true, 1280, 720}, Case{"64x64", true, 64, 64}, Case{"16384x100", true, 16384, 100},
                       Case{"63x720", false, 0, 0}, Case{"1280x", false, 0, 0}, Case{"x720", false, 0, 0},
                       Case{"1280*720", false, 0, 0}, Case{"1280x720x2", false, 0, 0}, Case{"-1280x720", false, 0, 0},
                       Case{"99999999999x720", false, 0, 0}, Case{"", false, 0, 0}}) {
    // Fresh zeros for each case, so a width written by a failed parse shows up below.
    int w = 0, h = 0;
    EXPECT_EQ(parse_window_size(c.text, w, h), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(w, c.w) << c.text;
      EXPECT_EQ(h, c.h) << c.text;
    } else {
      EXPECT_EQ(w, 0) << c.text << " changed the width";
    }
  }
}

TEST(Quality, HigherLevelsNeverDrawLess) {
  // Compares neighbours only, 0 with 1, 1 with 2 and 2 with 3; the order of the rest follows.
  for (int level = 1; level < 4; ++level) {
    const auto lo = quality_settings(level - 1), hi = quality_settings(level);
    EXPECT_GE(hi.render_scale, lo.render_scale) << level;
    EXPECT_GE(hi.msaa, lo.msaa) << level;
    EXPECT_GE(hi.shadow_size, lo.shadow_size) << level;
    EXPECT_LE(hi.fog_density, lo.fog_density) << level;  // sees at least as far
    // Each level shows something the one below it does not.
    EXPECT_TRUE(hi.render_scale > lo.render_scale || hi.msaa > lo.msaa || hi.shadow_size > lo.shadow_size ||
                hi.soft_shadows > lo.soft_shadows || hi.fog_density < lo.fog_density)
        << level;
  }
  EXPECT_EQ(quality_settings(0).shadow_size, 0);
  EXPECT_GT(quality_settings(2).shadow_size, 0);
  EXPECT_GT(quality_settings(3).msaa, 0);
  EXPECT_GT(quality_settings(0).fog_density, quality_settings(1).fog_density);
  // Out-of-range levels read as the nearest level.
  EXPECT_EQ(quality_settings(-5).render_scale, quality_settings(0).render_scale);
  // Level 9 reads as 3, just as -5 reads as 0 above.
  EXPECT_EQ(quality_settings(9).msaa, quality_settings(3).msaa);
}

class PngFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps the tests of this fixture apart.
    dir_ = std::filesystem::temp_directory_path() /
           ("zd-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(PngFiles, WrittenPicturesReadBackPixelForPixel) {
  Picture p;
  // An uneven, non-square size, so swapped sides or padded rows would show. The largest values, 36
  // * 7 = 252 and 4 * 50 = 200, still fit a byte.
  p.width = 37;
  p.height = 5;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      p.rgba.insert(p.rgba.end(), {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 50), 200, 255});
  write_png(dir_ / "a.png", p);
  const Picture q = read_png(dir_ / "a.png");
  ASSERT_EQ(q.width, 37);
  ASSERT_EQ(q.height, 5);
  EXPECT_EQ(q.rgba, p.rgba);
  // Column 3, row 4: red 3 * 7 = 21, green 4 * 50 = 200.
  EXPECT_EQ((q.at(3, 4)), (std::array<uint8_t, 4>{21, 200, 200, 255}));
}

TEST_F(PngFiles, FailuresNameTheFile) {
  Picture wrong;
  wrong.width = 4;
  wrong.height = 4;
  // 4 by 4 pixels of four bytes need 64, so 10 is too few.
  wrong.rgba.resize(10);
  try {
    write_png(dir_ / "b.png", wrong);
    FAIL() << "a picture with too few pixels was written";
  } catch (const PngError& e) {
    EXPECT_NE(std::string(e.what()).find("b.png"), std::string::npos) << e.what();
  }
  Picture ok;
  ok.width = ok.height = 1;
  ok.rgba = {1, 2, 3, 4};
  // The writer does not create a missing folder; it throws.
  EXPECT_THROW(write_png(dir_ / "missing-folder" / "c.png", ok), PngError);
  // The unnamed stream is closed at the end of this statement, so the text is on disk before
  // read_png opens it.
  std::ofstream(dir_ / "not.png") << "hello, not a picture";
  EXPECT_THROW(read_png(dir_ / "not.png"), PngError);
  EXPECT_THROW(read_png(dir_ / "absent.png"), PngError);
  // A truncated file is damaged data, never a crash.
  write_png(dir_ / "cut.png", ok);
  // The signature and header chunk of a PNG take 8 + 25 = 33 bytes, so the cut falls just inside
  // the next chunk.
  std::filesystem::resize_file(dir_ / "cut.png", 40);
  EXPECT_THROW(read_png(dir_ / "cut.png"), PngError);
}

}  // namespace
}  // namespace zd
