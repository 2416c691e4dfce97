#include "match/motion/presented/presented_actor_block.h"

#include "match/actor_table.h"
#include "match/actors/actor.h"
#include "match/condition/task_cpro.h"
#include "match/fighter/action_request.h"
#include "match/motion/actor_lookups.h"
#include "match/motion/motion_data.h"
#include "match/state/game_state_singleton.h"
#include "match/state/state_director.h"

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
