#pragma once
// The platform parts for a person at a desktop: the player's own store file,
// the real clock, the advertising network that answers by itself (its
// shows open the advert overlay), and a browser opener that starts the
// system's opener program (http and https only, never through a shell).
#include <filesystem>

#include "engine/engine.hpp"

namespace zd {

struct DesktopKitOptions {
  std::filesystem::path store;
  // Under a script the platform behaves as in scenarios: scripted SDK,
  // recording browser, the script's clock.
  bool scripted = false;
};

PlatformParts make_desktop_kit(const DesktopKitOptions& options);

}  // namespace zd
