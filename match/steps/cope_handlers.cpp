/*
 * Turns a fighter's pad input into its next move, depending on the action it is playing. The
 * runner offers the task and its actor to a table of handlers, and the first one that claims the
 * frame ends the search. Several handlers share one scan, which tries a table of follow-up moves
 * and then a way out to navigation, while the combo handler has its own table and frame window. A
 * row posts its move only when both its pad test and its table lookup succeed.
 */
#include "match/steps/cope_handlers.h"

#include "engine/foundation/table_a.h"
#include "engine/math/saturating_truncate.h"
#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/actors/task_cope.h"
#include "match/arena/bout/motion_decision.h"
#include "match/fighter/fighter_data.h"
#include "match/motion/actor_lookups.h"
#include "match/pad/pad_commands.h"
#include "match/pad/task_gpad.h"
#include "match/tasks/task_ccbo.h"
#include "match/ynav_manager.h"

CopeHandler gCopeHandlerTable[kCopeHandlerCount] = {
    CopeInputScripted,    CopeInputFlagPair, CopeInputKnockDown, CopeInputRepeat,
    CopeInputHitReaction, CopeInputThrow,    CopeInputIdle,      CopeInputCombo,
};
CopeMoveRow gFollowUpTable[kFollowUpRowCount] = {};
CopeMoveRow gComboTable[kComboRowCount] = {};

namespace {

// The fraction is dropped before frames are compared: 11.9 counts as 11, so a limit of 12 isn't
// reached until 12.0.
int32_t CopeActionFrame(const Actor* actor) { return TruncateSaturating(actor->motionFrame); }

bool CopeIdIn(int32_t id, int32_t low, int32_t high) { return id >= low && id <= high; }

// One row: its pad test, then the TableA entry of its move for its request
// bytes; the move is posted when both hold.
bool CopeRowFires(TaskCOPE* cope, Actor* actor, const CopeMoveRow& row) {
  if (row.test == nullptr || row.test(cope->interpreter) == 0) return false;
  TableAEntry entry{};
  // The id is taken as an unsigned 16-bit value, so a halfword of 0xFFFF becomes 65535 and not -1.
  const int32_t id = int32_t(uint16_t(GetCproHalfword(cope->actor, int32_t(row.actionIndex))));
  // A refused lookup only fails this row; the scan goes on to the next one.
  if (TestThroughA(id, int32_t(row.requestWordA), int32_t(row.requestWordB), &entry) == 0) return false;
  ActorMotionDecision(actor, id, int32_t(row.requestWordA), int32_t(row.requestWordB), 0.0f);
  return true;
}

// The row count comes from the array type, so both tables share this scan. Row order is priority:
// when two rows match the same press, the earlier one wins.
template <uint32_t N>
bool CopeScanRows(TaskCOPE* cope, Actor* actor, const CopeMoveRow (&rows)[N]) {
  for (const CopeMoveRow& row : rows) {
    if (CopeRowFires(cope, actor, row)) return true;
  }
  return false;
}

}  // namespace

void RunCopeHandlers(TaskCOPE* cope) {
  if (cope == nullptr || cope->actor == nullptr) return;
  for (CopeHandler handler : gCopeHandlerTable) {
    if (handler != nullptr && handler(cope, cope->actor) != 0) return;
  }
}

void SetCopeTasksActive(uint32_t active) {
  for (int32_t k = 0; k < kActorTableSize; ++k) {
    // Actors without the task are passed over.
    if (TaskCOPE* cope = GetTaskCOPE(GetActorTableEntry(k))) cope->active = active;
  }
}

int32_t TestActorFlagPair(const Actor* actor) {
  return actor != nullptr && (actor->flagRequestA != 0 || actor->flagRequestB != 0) ? 1 : 0;
}

void RunYNavForTaskActor(TaskCOPE* cope) {
  if (cope != nullptr && cope->actor != nullptr) ManageYNavTask(cope->actor);
}

int32_t CopeInputScripted(TaskCOPE*, Actor* actor) {
  // Claims the frame without doing anything, which keeps the later handlers from acting on the pad
  // during these actions.
  return CopeIdIn(int16_t(actor->actionId), 20500, 21499) ? 1 : 0;
}

int32_t CopeInputFlagPair(TaskCOPE* cope, Actor* actor) {
  if (TestActorFlagPair(actor) == 0) return 0;
  RunYNavForTaskActor(cope);
  return 1;
}

int32_t CopeInputKnockDown(TaskCOPE*, Actor* actor) {
  if (!IsKnockDownId(actor->actionId)) return 0;
  ActorByteCheckA(actor);
  return 1;
}

int32_t CopeInputRepeat(TaskCOPE*, Actor* actor) {
  if (actor->actionId != kActionRepeat) return 0;
  // The count drops by one on a frame where the pad words differ. Testing for zero first keeps it
  // from going below zero.
  if (actor->repeatCount != 0 && PadWordsDiffer(ActorPadTask(actor)) != 0) --actor->repeatCount;
  // Also true in the frame that uses up the last count: from 1, one differing pad frame brings 0
  // and the hand-over follows at once.
  if (actor->repeatCount == 0) {
    actor->repeatAux = 0;
    actor->repeatCount = 0;
    ForwardToManageYNavTask(actor, 1);
  }
  return 1;
}

int32_t CopeInputHitReaction(TaskCOPE* cope, Actor* actor) {
  const int32_t id = actor->actionId;
  if (!CopeIdIn(id, kActionHitReactionFirst, kActionHitReactionLast) && id != kActionHitFromBehind) return 0;
  return ScanFollowUpTable(cope, actor);
}

int32_t CopeInputThrow(TaskCOPE* cope, Actor* actor) {
  if (!CopeIdIn(actor->actionId, kActionThrowFirst, kActionThrowLast)) return 0;
  return ScanFollowUpTable(cope, actor);
}

int32_t CopeInputIdle(TaskCOPE* cope, Actor* actor) {
  if (!CopeIdIn(actor->actionId, kActionIdleFirst, kActionIdleLast)) return 0;
  return ScanFollowUpTable(cope, actor);
}

int32_t CopeInputCombo(TaskCOPE* cope, Actor* actor) {
  if (actor->actionId != kActionCombo) return 0;
  TaskCCBO* ccbo = GetTaskCCBO(cope->actor);
  // The move is refused while the window task is busy, so a combo can't be requested on top of one
  // still running.
  if (ccbo == nullptr || ccbo->state != TaskCCBO::kCcboIdle) return 0;
  const int32_t frame = CopeActionFrame(actor);
  // Both ends belong to the window: with 10 to 14, frame 14.9 still counts and 15.0 is too late.
  if (frame < int32_t(actor->comboWindowStart) || frame > int32_t(actor->comboWindowEnd)) return 0;
  if (!CopeScanRows(cope, actor, gComboTable)) return 0;
  // The task is fetched again because a move has been posted since the first lookup. The frame is
  // claimed even if it is gone.
  ccbo = GetTaskCCBO(cope->actor);
  if (ccbo != nullptr) RequestCcboCommand(ccbo, 1);
  return 1;
}

int32_t ScanFollowUpTable(TaskCOPE* cope, Actor* actor) {
  const int32_t frame = CopeActionFrame(actor);
  // A frame of 0 switches this part off. The navigation part below has its own limit: with 12 here
  // and 20 there, frame 15 tries only the rows, and from frame 20 the stick counts too, but only
  // if no row fired.
  if (actor->followUpFrame != 0 && frame >= int32_t(actor->followUpFrame) &&
      CopeScanRows(cope, actor, gFollowUpTable))
    return 1;
  if (actor->navFrame != 0 && frame >= int32_t(actor->navFrame) &&
      IsStickActiveOutOfStance(cope->interpreter) != 0) {
    ManageYNavTask(actor);
    return 1;
  }
  return 0;
}
