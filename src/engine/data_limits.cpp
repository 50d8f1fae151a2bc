#include "engine/data_limits.hpp"

namespace zd {

std::string quoted_name(std::string_view name, size_t max) {
  if (name.size() <= max) return "\"" + std::string(name) + "\"";
  // Cut on a character boundary so the message stays valid UTF-8.
  size_t cut = max;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(name.substr(0, cut)) + "…\" (" + std::to_string(name.size()) + " bytes)";
}

}  // namespace zd
