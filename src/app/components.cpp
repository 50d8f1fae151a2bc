#include "app/components.hpp"

#include "flow/register.hpp"
#include "state/register.hpp"

namespace zd {

void register_all_components(TypeRegistry& types) {
  register_state(types);
  register_flow(types);
}

}  // namespace zd
