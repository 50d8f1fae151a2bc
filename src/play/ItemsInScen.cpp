#include "play/ItemsInScen.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void ItemsInScen::describe(TypeBuilder<ItemsInScen>& t) {
  t.summary("Resets the \"nos\" item flag whenever its scene starts.");
  t.field("nos1", &ItemsInScen::nos1);
  t.field("nos2", &ItemsInScen::nos2);
}

// The flag is cleared before anything could read it as 1, so the two items
// keep the state the scene gives them.
void ItemsInScen::on_start() { services().store().set_int("nos", 0); }

}  // namespace zd
