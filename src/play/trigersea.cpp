/*
 * Writes one stored flag and touches no scene object; timercamera reads that flag when it starts.
 */
#include "play/trigersea.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void trigersea::describe(TypeBuilder<trigersea>& t) {
  t.summary("The sea zone: anything leaving it stores 0 under \"scenchang\", so the next level start plays its intro camera.");
}

void trigersea::on_trigger_exit(SceneObject) { services().store().set_int("scenchang", 0); }

}  // namespace zd
