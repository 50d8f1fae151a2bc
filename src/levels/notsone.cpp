#include "levels/notsone.hpp"

#include "platform/handlers.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void notsone::describe(TypeBuilder<notsone>& t) {
  t.summary("The one-time notice in front of the parking level list: shown on every visit until its button has been pressed once.");
  t.field("b2", &notsone::b2).doc("dismisses the notice");
  t.field("canvas", &notsone::canvas).doc("the notice's own interface");
  t.field("camera", &notsone::camera).doc("the notice's own camera");
  t.field("levels", &notsone::levels).doc("the parking level list shown behind the notice");
}

void notsone::on_start() {
  if (services().store().get_string("not1") == "1") {
    levels.set_active(true);
    // camera and canvas are left as they are: in the scene they belong to the
    // notice's own object and go with it.
    object().remove();
  }
  on_click(*this, b2, "b2", [this] { dismiss(); });
}

void notsone::dismiss() {
  services().store().set_string("not1", "1");
  camera.set_active(false);
  levels.set_active(true);
  canvas.set_active(false);
  object().remove();
}

}  // namespace zd
