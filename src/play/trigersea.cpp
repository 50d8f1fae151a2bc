#include "play/trigersea.hpp"

namespace zd {

void trigersea::describe(TypeBuilder<trigersea>&) {}

void trigersea::on_trigger_exit(SceneObject) { services().store().set_int("scenchang", 0); }

}  // namespace zd
