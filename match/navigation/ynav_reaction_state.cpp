// The navigator's closing state: the pad reaction table's first selected
// row requests its action for the actor.
#include "match/actors/actor.h"
#include "match/arena/bout/motion_decision.h"
#include "match/condition/task_chp.h"
#include "match/fighter/character.h"
#include "match/motion/actor_lookups.h"
#include "match/navigation/navigation_data.h"
#include "match/navigation/ynav_navigator.h"
#include "match/navigation/ynav_reactions.h"
#include "match/navigation/ynav_state.h"
#include "match/tasks/task_ccbo.h"

namespace {

// A stance word of 3 holds the actor: guarded rows pass it over.
constexpr int32_t kHeldStance = 3;
// Running (`controlWordB` 2) straight ahead or one sector beside it takes a
// row's alternate action.
constexpr int32_t kRunningWord = 2;

bool ReactionActorHeld(const Actor* actor) {
  const auto* chp = static_cast<const TaskCHP*>(actor->taskLinks[kTaskLinkCHP]);
  if (chp != nullptr && chp->exhausted != 0) return true;
  return actor->stanceWordA == kHeldStance || actor->stanceWordB == kHeldStance;
}

bool ReactionRunningAhead(const Actor* actor) {
  const int32_t sector = actor->directionSector;
  return actor->frameBlock.wordD == kRunningWord && (sector == 1 || sector == 2 || sector == 8);
}

}  // namespace

YNavReactionTable gYNavReactionTable = kDefaultYNavReactionTable;

void InstallYNavReactionTable(const YNavReactionRow* rows, int32_t count) {
  gYNavReactionTable = kDefaultYNavReactionTable;
  if (rows == nullptr || count <= 0) return;
  if (count > kYNavReactionRows) count = kYNavReactionRows;
  for (int32_t i = 0; i < count; ++i) gYNavReactionTable.rows[i] = rows[i];
}

const YNavReactionRow* FindYNavReaction(const YNavReactionTable& table, const Actor* actor,
                                        const TaskgPAD* pad) {
  if (actor == nullptr) return nullptr;
  for (const YNavReactionRow& row : table.rows) {
    if (row.rowTest == nullptr || row.rowTest(pad) == 0) continue;
    if (row.guarded != 0 && ReactionActorHeld(actor)) continue;
    return &row;
  }
  return nullptr;
}

int32_t YNavPadReactionState::Update(TaskBase* task) {
  (void)task;
  YNavNavigator* n = navigator;
  if (n == nullptr || n->actor == nullptr) return 1;
  Actor* actor = n->actor;
  const auto* pad = static_cast<const TaskgPAD*>(actor->taskLinks[kTaskLinkgPAD]);
  const YNavReactionRow* row = FindYNavReaction(gYNavReactionTable, actor, pad);
  if (row == nullptr) return 1;
  int32_t index = row->actionIndex;
  uint32_t notify = 0;
  if (ReactionRunningAhead(actor) && row->altActionIndex != 0) {
    index = row->altActionIndex;
    notify = 1;
  }
  const int32_t id = int32_t(uint16_t(GetCproHalfword(actor, index)));
  ActorMotionDecision(actor, id, row->requestWordA, row->requestWordB, 0.0f);
  if (row->notifyCcbo != 0) {
    // A missing 'CCBO' task skips the notice; the request stands.
    if (TaskCCBO* ccbo = GetTaskCCBO(actor)) RequestCcboCommand(ccbo, notify);
  }
  return 1;
}
