#pragma once
// The rating link: starts the Bazaar or the Myket app on the game's page
// through an Android intent. Without the app (or without Android) it logs
// one line and leaves the game as it was.
#include <cstdint>
#include <utility>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

enum class whereRate : int32_t { bazar = 0, myket = 1 };

template <>
struct EnumNames<whereRate> {
  static constexpr std::pair<const char*, int> values[] = {{"bazar", 0}, {"myket", 1}};
};

class intentmyket : public Component {
 public:
  whereRate whereRateing = whereRate::bazar;

  static void describe(TypeBuilder<intentmyket>& t);

  void getRateToGame();
};

}  // namespace zd
