#pragma once
// A driving level key counts as reached only when it holds exactly "On";
// "Off", "on" and an absent key all read as not reached.
#include <string>

#include "platform/services.hpp"

namespace zd::levelmenu {

inline bool level_key_set(SettingsStore& store, const std::string& key) {
  return store.get_string(key) == "On";
}

}  // namespace zd::levelmenu
