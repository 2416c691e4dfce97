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
  Actor* actor = nullptr;       // the actor the block answers
  int32_t presentedMotion = 0;  // the motion number last requested (MotionStateRun)
  float time = 0.0f;
  uint32_t requestedMotion = 0;  // the last motion requested from its start
  uint32_t carriedOver = 0;      // motions continued on a new actor
};

// How the block picks its actor (`mode`).
inline constexpr uint32_t kPresentSelectedParticipant = 1;  // also 3
inline constexpr uint32_t kPresentFirstFighter = 2;         // ActorTable slot 0

struct PresentedActorBlock {
  uint32_t active = 0;
  uint32_t mode = 0;  // 1 or 3: the game state's selected participant; 2: ActorTable slot 0; else none
  PresentedMotionState state;
};

// The live block; null while none exists.
extern PresentedActorBlock* CurrentPresentedActorBlock;

// The state part when the block exists and is active, else null.
PresentedMotionState* GetBlockAPlus();
// `StateBlockQueryA`: the actor the active block presents by its mode
// (null for another mode, an inactive block or none).
Actor* GetPresentedActor();
// The variant added to a presented motion's request word: the presented
// actor's 'CPRO' variant byte in mode 2, else 0.
int32_t GetPresentedMotionVariant();
// Requests motion n on the presented actor: the standby action (1777) with
// request word A = 0 for n 1 or 2, else the variant + 2 n; the state's
// presentedMotion = n. Nothing without a presented actor.
void MotionStateRun(PresentedMotionState* state, int32_t n, float time);
// MotionStateRun with n 0 at time zero.
void MotionStateReset(PresentedMotionState* state);
// The stream the presented actor's 'CMOP' slot 0 starts before a mirror
// copies the other participant's slots.
inline constexpr int32_t kMirrorCmopStream = 1650;
// The presented actor copies the other participant of the game state (the
// director's build slot): the state's motion again at that actor's motion
// time, slot 0 of its own 'CMOP' restarted on kMirrorCmopStream, then the
// four 'CMOP' slots of the other participant (stream, its two sub-keys; the
// slot's delay at zero and its wake flag set). Steps whose actor or task is
// missing are skipped.
void MirrorStateParticipantMotion(PresentedMotionState* state);
// Continues the previous actor's motion on the director's new current
// actor (the game state's director): the block takes that actor. Nothing
// for null.
void CarryMotionToNewActor(PresentedMotionState* part);
// When the block answers an actor: its time word := 0 and the initial motion
// (1777) is requested on that actor from its start. Nothing for null.
inline constexpr uint32_t kInitialMotion = 1777;
void StartInitialMotion(PresentedMotionState* part);
