/*
 * Moves an object towards one point each frame and puts it back at another on arrival, while the
 * widths of two rectangles follow the length of a text. on_start looks up the rectangles that
 * on_frame later resizes, and the null checks in the two setters let a missing one pass. on_frame
 * calls slide last, so the pivot that slide sets on arrival holds until the next frame sets it
 * again.
 */
#include "media/moveAnimation.hpp"
#include "platform/type_builder.hpp"

#include <cmath>
#include <cstdint>

namespace zd {

namespace {

// A 64-bit type, so the product with the text length is not computed in int.
constexpr int64_t kUnitsPerTextUnit = 11;
// Positions this close count as the same point.
constexpr float kSameSquaredDistance = 1e-10f;

void set_size(const PartRef<Rect>& rect, Vec2 size) {
  if (Rect* r = rect.get()) r->size = size;
}

void set_pivot(const PartRef<Rect>& rect, Vec2 pivot) {
  if (Rect* r = rect.get()) r->pivot = pivot;
}

}  // namespace

void moveAnimation::describe(TypeBuilder<moveAnimation>& t) {
  t.summary("A loading indicator: slides its object from target2 to target1 at a constant speed, jumps back and slides again, and sizes the rectangles of \"textObj\" and target2 to the header text, 11 units per text unit.");
  t.field("width", &moveAnimation::width).doc("width given to both rectangles when the component starts");
  t.field("height", &moveAnimation::height).doc("height of both rectangles, at start and every frame");
  t.field("headerText", &moveAnimation::headerText).doc("the text whose length sets the widths");
  t.field("myText", &moveAnimation::myText).doc("the header text as read in the current frame");
  t.field("textObject", &moveAnimation::textObject).doc("the object named \"textObj\", found when the component starts");
  t.field("rTransform", &moveAnimation::rTransform).doc("the rectangle of textObject");
  t.field("rTransform2", &moveAnimation::rTransform2).doc("the rectangle of target2");
  t.field("target1", &moveAnimation::target1).doc("the end point of the slide");
  t.field("target2", &moveAnimation::target2).doc("the start point of the slide; it must be a user-interface rectangle, which is resized");
  t.field("speed", &moveAnimation::speed).doc("slide speed in world units per second");
}

// Counts lead bytes and skips the rest. The bytes C3 A9 give 1, since A9 is a continuation byte;
// F0 9F 98 80 give 2, the surrogate pair that character takes in UTF-16.
int moveAnimation::utf16_length(std::string_view utf8) {
  int units = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80) continue;  // continues a character already counted
    units += byte >= 0xF0 ? 2 : 1;        // four-byte sequences lie beyond the basic plane
  }
  return units;
}

void moveAnimation::on_start() {
  textObject = services().scenes().find_named("textObj");
  rTransform = PartRef<Rect>(textObject);
  rTransform2 = PartRef<Rect>(target2);
  // What the indicator needs and lacks is said once; the rest of it still works.
  if (!rTransform)
    services().log().warning("moveAnimation: no active object named textObj with a rectangle");
  if (!rTransform2) services().log().warning("moveAnimation: target2 is not a rectangle");
  if (!headerText) services().log().warning("moveAnimation: no headerText; the rectangles get width 0");
  if (!target1) services().log().warning("moveAnimation: no target1; the indicator stays where it is");

  // This width lasts only until the first on_frame, which takes it from the text instead.
  set_size(rTransform, {width, height});
  set_size(rTransform2, {width, height});
}

void moveAnimation::on_frame() {
  myText = headerText ? headerText->text : std::string();
  // A text of 7 units gives a width of 77; a missing label gives 0.
  const auto text_width = static_cast<float>(kUnitsPerTextUnit * utf16_length(myText));
  set_size(rTransform, {text_width, height});
  set_pivot(rTransform2, {1, 0});
  set_size(rTransform2, {text_width, height});
  slide();
}

void moveAnimation::slide() {
  if (!target1 || !target2) return;
  const Vec3 end = target1.position();
  const Vec3 from = object().position();
  const Vec3 to_end = end - from;
  const float step = speed * services().time().delta_time();
  const float remaining_sq = to_end.sqr_length();
  // Landing exactly on the end prevents overshoot: at speed 200 and a frame of 0.02 s the step is
  // 4, so 3 units left (9 <= 16) lands, while 10 left (100 > 16) moves by 4. Zero distance counts
  // as landed because the next line would divide by it. The sign test is there because squaring
  // hides a negative step.
  const bool lands = remaining_sq == 0 || (step >= 0 && remaining_sq <= step * step);
  const Vec3 now = lands ? end : from + to_end / std::sqrt(remaining_sq) * step;
  object().set_position(now);

  // Compared as set, not as read back: under a parent the read-back world
  // position may be off by a rounding step and would never count as arrived.
  if ((now - end).sqr_length() < kSameSquaredDistance) {
    object().set_position(target2.position());
    set_pivot(rTransform2, {0, 0});
  }
}

}  // namespace zd
