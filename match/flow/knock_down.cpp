/*
 * Tests whether a struck fighter's condition is used up and, if so, requests the counted down
 * action. The guards come first, so a blow on a fighter already down posts no second request.
 */
#include "match/flow/knock_down.h"

#include "engine/core/log.h"
#include "engine/game_root.h"
#include "match/actors/actor.h"
#include "match/condition/task_chp.h"
#include "match/condition_data.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/action_request.h"
#include "match/task_tags.h"

// A total equal to the floor is spent, and so is a NaN, which fails the comparison.
bool ConditionSpent(const TaskCHP* chp) { return chp != nullptr && !(chp->totalCurrent > kChpFloor); }

int32_t KnockDownWhenSpent(Actor* defender) {
  if (defender == nullptr || defender->boutSkipByte != 0) return 0;
  if (!ConditionSpent(static_cast<const TaskCHP*>(defender->taskLinks[kTaskLinkCHP]))) return 0;
  if (IsActionIn2050To2051Or2089(defender) != 0) return 0;
  const GameStatics* statics = GetGameStatics();
  // Missing statics count like an ended round: nothing is posted.
  if (statics == nullptr || statics->U32(GameStaticsLayout::kRoundEndCode) != 0) return 0;
  PostMotionRequest(defender, kKnockDownAction, kKnockDownCountedState, 0, 0.0f);
  EngineLog().info("bout: fighter {} is knocked down", defender->slotIndex);
  return 1;
}
