#include "match/motion/presented/presented_actor_block.h"

#include "match/state/game_state_singleton.h"
#include "match/state/state_director.h"

PresentedActorBlock* CurrentPresentedActorBlock = nullptr;

PresentedMotionState* GetBlockAPlus() {
  return CurrentPresentedActorBlock && CurrentPresentedActorBlock->active ? &CurrentPresentedActorBlock->state
                                                                          : nullptr;
}

Actor* GetPresentedActor() {
  PresentedMotionState* state = GetBlockAPlus();
  return state != nullptr ? state->actor : nullptr;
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
