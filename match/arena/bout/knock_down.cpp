/*
 * Polls a fighter's condition and posts the down action once it is spent and nothing holds the
 * fall back. The spentByHit mark outlives a wait: it is cleared only when the fighter is already
 * down or goes down now, so a fall held up by a playing reaction is still due on a later call.
 */
#include "match/arena/bout/knock_down.h"

#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/records/settled_result.h"
#include "match/actors/actor.h"
#include "match/condition/task_chp.h"
#include "match/condition_data.h"
#include "match/fighter/action_predicates.h"
#include "match/fighter/action_request.h"
#include "match/steps/break_sequence.h"
#include "match/task_tags.h"

bool ConditionSpent(const TaskCHP* chp) {
  return chp != nullptr && (!(chp->totalCurrent > kChpFloor) || chp->spentByHit != 0);
}

int32_t KnockDownWhenSpent(Actor* fighter) {
  if (fighter == nullptr || fighter->boutSkipByte != 0) return 0;
  TaskCHP* chp = static_cast<TaskCHP*>(fighter->taskLinks[kTaskLinkCHP]);
  if (!ConditionSpent(chp)) return 0;
  // Down already: the spending hit has been answered.
  if (IsKnockDownAction(fighter) != 0) {
    chp->spentByHit = 0;
    return 0;
  }
  // With action 2130 playing, the answer stays 0 until its motion ends; an action outside the
  // range does not wait.
  if (IsActionIdValueInRange(fighter->actionId, kActionHitReactionFirst, kActionReactionsLast) != 0 &&
      !MotionEndReached(fighter))
    return 0;
  if (SettledResult::Ended()) return 0;
  chp->spentByHit = 0;
  PostMotionRequest(fighter, kKnockDownAction, kKnockDownFirstState, 0, 0.0f);
  EngineLog().info(LOGLINE_KNOCKED_DOWN({}), fighter->slotIndex);
  return 1;
}
