// The presented-actor block (`PresentedActorBlock`, `CurrentPresentedActorBlock`)
// and its motion state part (`PresentedMotionState`): the presented actor's
// motion, which the game state's director hands from one actor to the next
// at a swap. The block's camera rig, its motion state and its 'CMOP' runs
// belong to the presented-actor block of the motion tasks, which is not
// built yet: this form keeps the block's active word, the actor it
// presents, its time word and the last motion it requested, so the
// hand-over can be seen.
#pragma once

#include <cstdint>

class Actor;

struct PresentedMotionState {
  Actor* actor = nullptr;  // the actor the block answers
  float time = 0.0f;
  uint32_t requestedMotion = 0;  // the last motion requested from its start
  uint32_t carriedOver = 0;      // motions continued on a new actor
};

struct PresentedActorBlock {
  uint32_t active = 0;
  PresentedMotionState state;
};

// The live block; null while none exists.
extern PresentedActorBlock* CurrentPresentedActorBlock;

// The state part when the block exists and is active, else null.
PresentedMotionState* GetBlockAPlus();
// `StateBlockQueryA`: the actor the active block presents, else null.
Actor* GetPresentedActor();
// Continues the previous actor's motion on the director's new current
// actor (the game state's director): the block takes that actor. Nothing
// for null.
void CarryMotionToNewActor(PresentedMotionState* part);
// When the block answers an actor: its time word := 0 and the initial motion
// (1777) is requested on that actor from its start. Nothing for null.
inline constexpr uint32_t kInitialMotion = 1777;
void StartInitialMotion(PresentedMotionState* part);
