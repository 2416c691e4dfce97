#include "match/motion/presented/presented_actor_block.h"

#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/condition/task_cpro.h"
#include "match/fighter/action_request.h"
#include "match/joints/task_cmop.h"
#include "match/motion/actor_lookups.h"
#include "match/motion/motion_data.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_director.h"
#include "match/task_tags.h"

PresentedActorBlock* CurrentPresentedActorBlock = nullptr;

PresentedMotionState* GetBlockAPlus() {
  return CurrentPresentedActorBlock && CurrentPresentedActorBlock->active ? &CurrentPresentedActorBlock->state
                                                                          : nullptr;
}

Actor* GetPresentedActor() {
  const PresentedActorBlock* block = CurrentPresentedActorBlock;
  if (block == nullptr || block->active == 0) return nullptr;
  if (block->mode == 1 || block->mode == 3) {
    StateDirector* director = GetCurrentStateWord24();
    return director != nullptr ? GetStateEntryBySlot(director) : nullptr;
  }
  if (block->mode == kPresentFirstFighter) return GetActorTableEntry(kFirstFighter);
  return nullptr;
}

int32_t GetPresentedMotionVariant() {
  const PresentedActorBlock* block = CurrentPresentedActorBlock;
  if (block == nullptr || block->mode != kPresentFirstFighter) return 0;
  const TaskCPRO* cpro = GetTaskCPRO(GetPresentedActor());
  return cpro != nullptr ? int32_t(cpro->variantByte) : 0;
}

void MotionStateRun(PresentedMotionState* state, int32_t n, float time) {
  Actor* actor = GetPresentedActor();
  if (actor == nullptr || state == nullptr) return;
  const int32_t variant = GetPresentedMotionVariant();
  state->presentedMotion = n;
  const int32_t wordA = n == 1 || n == 2 ? 0 : variant + 2 * n;
  RequestLMoGMotion(actor, uint32_t(kStandbyActionId), wordA, 0, ActionNotify::kSilent, time);
}

void MotionStateReset(PresentedMotionState* state) { MotionStateRun(state, 0, 0.0f); }

namespace {

TaskCMOP* FirstListCmop(Actor* actor) {
  TaskBase* task = actor != nullptr ? FindTaskByTag(&actor->taskRoot, kTagCMOP) : nullptr;
  return task != nullptr ? static_cast<TaskCMOP*>(task->payload) : nullptr;
}

}  // namespace

void MirrorStateParticipantMotion(PresentedMotionState* state) {
  StateDirector* director = GetCurrentStateWord24();
  Actor* other = director != nullptr ? GetBuildSlotActor(director) : nullptr;
  Actor* presented = GetPresentedActor();
  if (other != nullptr && state != nullptr) MotionStateRun(state, state->presentedMotion, other->requestTime);
  if (TaskCMOP* own = FirstListCmop(GetPresentedActor())) CmopParamRun(own, 0, kMirrorCmopStream, -1, 0, 0);
  TaskCMOP* src = FirstListCmop(other);
  TaskCMOP* dst = FirstListCmop(presented);
  if (src == nullptr || dst == nullptr) return;
  for (int32_t i = 0; i < kCmopTrackCount; ++i) {
    CmopParamRun(dst, i, src->streamId[i], -1, src->streamSubA[i], src->streamSubB[i]);
    dst->delayTimer[i] = 0.0f;
    dst->wakeFlag[i] = 1;
  }
}

void CarryMotionToNewActor(PresentedMotionState* part) {
  if (!part) return;
  part->actor = GetStateEntryBySlot(GetCurrentStateWord24());
  ++part->carriedOver;
}

void StartInitialMotion(PresentedMotionState* part) {
  if (!part || !part->actor) return;
  part->time = 0.0f;
  part->requestedMotion = kInitialMotion;
}
