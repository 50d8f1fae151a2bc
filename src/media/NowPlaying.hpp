#pragma once
// Shows which track of the background music plays, where it is and how long
// it lasts, and moves a slider along with the position.
#include <string>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class NowPlaying : public Component {
 public:
  PartRef<TextLabel> nowPlayingText;
  PartRef<Slider> musicLength;

  static void describe(TypeBuilder<NowPlaying>& t);

  void on_frame() override;

  // "MM:SS" of whole seconds, each part at least two digits.
  static std::string SecondsToMS(float seconds);
};

}  // namespace zd
