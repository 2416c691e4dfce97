// The presented-actor block (`PresentedActorBlock`, `CurrentPresentedActorBlock`):
// while a front-end screen (or the game state's director) shows one actor
// on its own, the block owns the scene's camera rig, the record of the
// motion being presented (`PresentedMotionState`) and optionally the 'CMOL'
// data resource. Its construction switches the depth band pass on (the
// screen switches it off with DisablePresentedActorPasses). It becomes
// active once the match data holder's item list is loaded; until then every
// accessor answers 0. It also holds the presented motion requests.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "match/motion/presented/camera_rig.h"

class Actor;
class CmolDataResource;

inline constexpr HandlerGroup kPresentedMotionGroup = 5;

class PresentedMotionState : public FrameHandler {
 public:
  // ConstructPresentedMotionState: frame group 5, flag 1; the words 0; then
  // the match data holder's item list is asked for (EnsureStagedPackLoader).
  PresentedMotionState();
  // DestroyPresentedMotionState.
  ~PresentedMotionState() override;

  int32_t presentedMotion = 0;  // the motion number last given to MotionStateRun
  uint32_t spareWordA = 0;
  uint32_t spareWordB = 0;
};

// How the block picks its actor (`mode`).
inline constexpr uint32_t kPresentNobody = 0;
inline constexpr uint32_t kPresentSelectedParticipant = 1;
inline constexpr uint32_t kPresentFirstFighter = 2;            // ActorTable slot 0
inline constexpr uint32_t kPresentSelectedParticipantToo = 3;  // as kPresentSelectedParticipant

class PresentedActorBlock : public FramePhaseHandler {
 public:
  // ConstructPresentedActorBlock: the phase handler, the words 0, the camera
  // rig and the motion state constructed, facade object A made
  // (CreateFacadeObjectA) and the depth band pass switched on.
  PresentedActorBlock();
  // DestroyPresentedActorBlock: facade object A walked and freed, the
  // resource deleted, the motion state and the camera rig destroyed. The
  // pass stays on.
  ~PresentedActorBlock() override;
  // PollPresentedActorBlock: active once the item list exists.
  void OnFrameStart() override;
  // UpdatePresentedActorBlock: while active the camera rig publishes its
  // view.
  void OnAfterFrameGroups() override;

  uint32_t active = 0;             // 1 once the item list's auxiliary object exists; never cleared
  uint32_t mode = kPresentNobody;  // whom the block presents; a value not listed presents nobody
  CmolDataResource* cmolResource = nullptr;
  CameraRig cameraRig;
  PresentedMotionState motionState;
};

// The live block; null while none exists. The block never clears it: its
// owner does after deleting it.
extern PresentedActorBlock* CurrentPresentedActorBlock;

// The block on the current heap into CurrentPresentedActorBlock (null when
// there is no room); a block already published is not deleted here.
void CreatePresentedActorBlock();
// CreatePresentedActorBlock; with withResource, also the 'CMOL' data
// resource (resource flag 1 for any non-zero resourceFlag) as the block's
// `cmolResource` (only when the block exists).
void SetUpPresentedActor(uint32_t withResource, uint32_t resourceFlag);
// Deleting destructor: bit 0 of flags frees the block.
PresentedActorBlock* DeletePresentedActorBlock(PresentedActorBlock* block, uint32_t flags);
PresentedMotionState* DeletePresentedMotionState(PresentedMotionState* state, uint32_t flags);
// The stage-side view pointer: the address of the stage's view word while
// the stage publishes one, else null.
extern uint32_t* gStageSideViewWord;
// The depth band pass switched off and the stage-side view word cleared.
void DisablePresentedActorPasses();
// The item list's auxiliary word: the match data holder's loaded word (0
// without a holder).
uint32_t GetItemListAuxWord();

// `active` of the current block; 0 without one.
uint32_t IsPresentedActorActive();
// The block's camera rig / motion state while a block exists and is active,
// else null (`GetBlockAPlus16` / `GetPresentedMotionState`).
CameraRig* GetPresentedCameraRig();
PresentedMotionState* GetPresentedMotionState();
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
// MotionStateRun with n 0 at time zero (`MotionStateReset`).
void MotionStateReset(PresentedMotionState* state);
// The stream the presented actor's 'CMOP' slot 0 starts before a mirror
// copies the other participant's slots.
inline constexpr int32_t kMirrorCmopStream = 1650;
// The presented actor copies the other participant of the game state (the
// director's build slot): the state's motion again at that actor's motion
// time, slot 0 of its own 'CMOP' restarted on kMirrorCmopStream, then the
// four 'CMOP' slots of the other participant (stream, its two sub-keys; the
// slot's delay at zero and its wake flag set); then ApplyPresentedFactor.
// Steps whose actor or task is missing are skipped (`MirrorStateParticipantMotion`).
void MirrorStateParticipantMotion(PresentedMotionState* state);
// While the presented actor's `factorEnable` is set: its 'MCTL' task's
// `factorProduct` = factorA x factorB, then its '3MFA' task's step. The
// state is not read.
void ApplyPresentedFactor(PresentedMotionState* state);
