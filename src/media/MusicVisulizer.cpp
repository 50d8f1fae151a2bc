#include "media/MusicVisulizer.hpp"
#include "platform/type_builder.hpp"

#include <array>
#include <cmath>

namespace zd {

namespace {

constexpr size_t kSamples = 64;
constexpr size_t kSampleUsed = 62;

// Written out rather than std::min/max so that a NaN input picks the limit,
// as the comparison reads, instead of staying NaN.
float smaller(float a, float b) { return a < b ? a : b; }
float larger(float a, float b) { return a > b ? a : b; }

// The same result as subtracting 1 while above 1 and adding 1 while below 0,
// one unit at a time: below 2^24 every such unit step is exact, so the units
// can go at once, and above it where a unit step would no longer change the
// float (and the loop would never end) every float is whole and the loop's
// answer is 1 or 0. Infinities and NaN come out as NaN.
float wrap_unit(float x) {
  if (x > 1) x = (x - std::ceil(x)) + 1;
  if (x < 0) {
    x += std::floor(-x);
    if (x < 0) x += 1;
  }
  return x;
}

void paint(const PartRef<Sprite>& sprite, Color c) {
  if (Sprite* p = sprite.get()) p->color = c;
}

void copy_value(const PartRef<Slider>& slider, float& into) {
  if (const Slider* p = slider.get()) into = p->value();
}

}  // namespace

void MusicVisulizer::describe(TypeBuilder<MusicVisulizer>& t) {
  t.summary("A simple picture of the music: one spectrum value of the audio source on this object colours a background and two circles and stretches the circles; three sliders set the colour offset, saturation and brightness.");
  t.field("background", &MusicVisulizer::background).doc("not used by any operation");
  t.field("upperPanel", &MusicVisulizer::upperPanel).doc("not used by any operation");
  t.field("lowerPanel", &MusicVisulizer::lowerPanel).doc("not used by any operation");
  t.field("bigCircle", &MusicVisulizer::bigCircle).doc("the big circle, coloured");
  t.field("smallCircle", &MusicVisulizer::smallCircle).doc("the small circle, coloured");
  t.field("bg", &MusicVisulizer::bg).doc("the background, coloured");
  t.field("bigCircleTransform", &MusicVisulizer::bigCircleTransform).doc("scaled with the big circle's size");
  t.field("smallCircleTransform", &MusicVisulizer::smallCircleTransform).doc("scaled with the small circle's size");
  t.field("variation", &MusicVisulizer::variation).doc("colour offset, copied from colorSlider every frame");
  t.field("speed", &MusicVisulizer::speed).doc("multiplier of the spectrum value");
  t.field("h", &MusicVisulizer::h).doc("the current spectrum value times speed");
  t.field("s", &MusicVisulizer::s).doc("saturation, copied from sValueSlider every frame");
  t.field("v", &MusicVisulizer::v).doc("brightness, copied from vValueSlider every frame");
  t.field("colorSlider", &MusicVisulizer::colorSlider).doc("sets variation");
  t.field("sValueSlider", &MusicVisulizer::sValueSlider).doc("sets s");
  t.field("vValueSlider", &MusicVisulizer::vValueSlider).doc("sets v");
  t.field("size", &MusicVisulizer::size).doc("base scale of both circles");
}

void MusicVisulizer::on_frame() {
  draw();
  // Read after drawing: what the sliders say now shows in the next frame.
  copy_value(colorSlider, variation);
  copy_value(sValueSlider, s);
  copy_value(vValueSlider, v);
}

void MusicVisulizer::draw() {
  std::array<float, kSamples> samples{};
  services().spectrum().get_spectrum_data(object(), samples, 0, FftWindow::Triangle);
  h = samples[kSampleUsed] * speed;

  paint(bg, HSVtoRGB(variation, s, v - 0.03f, 1));
  paint(bigCircle, HSVtoRGB(h - variation, s, v, 1));
  paint(smallCircle, HSVtoRGB(h + variation, s, v, 1));
  bigCircleTransform.set_local_scale({size + 2 * h, size - 4 * h, 1});
  smallCircleTransform.set_local_scale({size - 4 * h, size + 4 * h, 1});
}

Color MusicVisulizer::HSVtoRGB(float hue, float saturation, float value, float alpha) {
  hue = wrap_unit(hue);
  saturation = wrap_unit(saturation);
  value = wrap_unit(value);

  saturation = smaller(saturation, 0.999f);
  if (saturation < 0.001f) return {value, value, value, 1};

  hue = larger(smaller(hue, 0.999f), 0.001f);
  value = larger(smaller(value, 0.999f), 0.001f);

  float H = hue * 6;
  if (H == 6) H = 0;
  const int i = static_cast<int>(H);
  const float f = H - static_cast<float>(i);

  const float p = value * (1 - saturation);
  const float q = value * (1 - f * saturation);
  const float t = value * (1 - (1 - f) * saturation);

  switch (i) {
    case 0: return {value, t, p, alpha};
    case 1: return {q, value, p, alpha};
    case 2: return {p, value, t, alpha};
    case 3: return {p, q, value, alpha};
    case 4: return {t, p, value, alpha};
    default: return {value, p, q, alpha};
  }
}

}  // namespace zd
