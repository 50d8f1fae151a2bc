#include "levels/notsone.hpp"

#include "platform/handlers.hpp"

namespace zd {

void notsone::describe(TypeBuilder<notsone>& t) {
  t.field("b2", &notsone::b2);
  t.field("canvas", &notsone::canvas);
  t.field("camera", &notsone::camera);
  t.field("levels", &notsone::levels);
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
