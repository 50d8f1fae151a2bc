#pragma once
// The advertising identifiers are deployment configuration: a build for
// another store account changes build.json, not the code.
#include <string>
#include <string_view>

#include "platform/services.hpp"

namespace zd::ad_config {

inline constexpr std::string_view app_id = "ads.app_id";
inline constexpr std::string_view rewarded_placement = "ads.rewarded_placement";
inline constexpr std::string_view interstitial_placement = "ads.interstitial_placement";
inline constexpr std::string_view wheel_placement = "ads.wheel_placement";

// Scene data may name an identifier of its own (a test placement); an
// identifier it leaves empty takes the deployment's value.
inline void fill(std::string& id, Services& services, std::string_view path) {
  if (id.empty()) id = services.deployment().get_string(path);
}

}  // namespace zd::ad_config
