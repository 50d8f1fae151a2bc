#pragma once
// A simple picture of the music: one spectrum value of the audio source on
// this object colours a background and two circles and stretches the
// circles; three sliders set the colour offset, saturation and brightness.
#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class MusicVisulizer : public Component {
 public:
  PartRef<Sprite> background;  // configured, never drawn here
  PartRef<Sprite> upperPanel;  // configured, never drawn here
  PartRef<Sprite> lowerPanel;  // configured, never drawn here
  PartRef<Sprite> bigCircle;
  PartRef<Sprite> smallCircle;
  PartRef<Sprite> bg;
  SceneObject bigCircleTransform;
  SceneObject smallCircleTransform;
  float variation = 0;
  float speed = 1;
  float h = 0;
  float s = 0;
  float v = 0;
  PartRef<Slider> colorSlider;
  PartRef<Slider> sValueSlider;
  PartRef<Slider> vValueSlider;
  float size = 1;

  static void describe(TypeBuilder<MusicVisulizer>& t);

  void on_frame() override;

  // Hue, saturation and value each wrap into 0..1 and are kept off the very
  // ends; all arithmetic is in 32-bit floats.
  static Color HSVtoRGB(float hue, float saturation, float value, float alpha);

 private:
  void draw();
};

}  // namespace zd
