#include "state/GameController.hpp"

#include "state/coins.hpp"

namespace zd {

void GameController::describe(TypeBuilder<GameController>& t) {
  t.field("AllScore", &GameController::AllScore);
  t.op("AddScore", &GameController::AddScore);
  t.op("GetScore", &GameController::GetScore);
  t.op("UpdateScore", &GameController::UpdateScore);
}

void GameController::on_start() { AllScore = 0; }

// Held at the 32-bit limits like the stored balance it is paid into.
void GameController::AddScore(int32_t newScoreValue) { AllScore = saturating_add(AllScore, newScoreValue); }

int32_t GameController::GetScore() { return AllScore; }

void GameController::UpdateScore() {}

}  // namespace zd
