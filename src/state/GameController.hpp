#pragma once
// The score gathered in one level scene. The finish lines add to AllScore
// directly and pay it into the stored balance; it is never stored itself.
#include <cstdint>

#include "platform/component.hpp"
#include "platform/field_types.hpp"
#include "platform/type_builder_fwd.hpp"

namespace zd {

class GameController : public Component {
 public:
  int32_t AllScore = 0;

  static void describe(TypeBuilder<GameController>& t);

  void on_start() override;

  void AddScore(int32_t newScoreValue);
  // Not const: scene bindings reach operations through non-const members.
  int32_t GetScore();
  void UpdateScore();
};

}  // namespace zd
