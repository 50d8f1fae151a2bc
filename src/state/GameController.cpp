/*
 * Holds a running score that grows by saturating addition and is read back unchanged. describe
 * publishes the field and the operations by name, so a renamed member must keep its string there
 * for existing bindings to work.
 */
#include "state/GameController.hpp"

#include "state/coins.hpp"
#include "platform/type_builder.hpp"

namespace zd {

void GameController::describe(TypeBuilder<GameController>& t) {
  t.summary("The score gathered in one level scene. The finish lines add to AllScore directly and pay it into the stored balance; it is never stored itself.");
  t.field("AllScore", &GameController::AllScore).doc("the score gathered in the current scene; never stored itself (the stored key of the same name is the balance)");
  t.op("AddScore", &GameController::AddScore);
  t.op("GetScore", &GameController::GetScore);
  t.op("UpdateScore", &GameController::UpdateScore);
}

// Overwrites whatever AllScore held, so a value put in the field before the start does not survive
// it.
void GameController::on_start() { AllScore = 0; }

// Held at the 32-bit limits like the stored balance it is paid into.
void GameController::AddScore(int32_t newScoreValue) { AllScore = saturating_add(AllScore, newScoreValue); }

int32_t GameController::GetScore() { return AllScore; }

void GameController::UpdateScore() {}

}  // namespace zd
