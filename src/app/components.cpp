#include "app/components.hpp"

namespace zd {

void register_all_components(TypeRegistry& types) {
  (void)types;
}

}  // namespace zd
