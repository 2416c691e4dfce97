/*
 * Reaches the state of the active motion block, moves it to the current slot's actor and starts
 * its first motion, which needs an actor to be set already.
 */
#include "match/motion/presented/motion_block.h"

#include "match/state/game_state_singleton.h"
#include "match/state/state_director.h"

MotionBlock* gMotionBlock = nullptr;

MotionBlockState* GetBlockAPlus() {
  return gMotionBlock && gMotionBlock->active ? &gMotionBlock->state : nullptr;
}

void CarryMotionToNewActor(MotionBlockState* part) {
  if (!part) return;
  part->actor = GetStateEntryBySlot(GetCurrentStateWord24());
  ++part->carriedOver;
}

void StartInitialMotion(MotionBlockState* part) {
  if (!part || !part->actor) return;
  part->time = 0.0f;
  part->requestedMotion = kInitialMotion;
}
