// The stage's singletons and release routines: the scene store the stage
// creates with its root, the release of the ring part holder's children at
// tear-down, and the release sequencer, the scene sequencer that releases
// the scene's global objects between scenes. Game thread (the tear-down
// runs on the thread that deletes the stage).
#pragma once

#include <cstdint>

#include "match/stage/step_sequence.h"

class ArenaOwnedObject;

// CreateSceneStore: a new scene store (figure scene data) in its global, or
// null when it cannot be had; a store already installed stays (and stays
// its installer's).
void CreateSceneStore();
// The tear-down of the store CreateSceneStore made, then it is freed and
// the global cleared; nothing for a store installed by someone else.
void DestroySceneStore();
// The stage outlives its matches and its scene store with it: each match's
// stage load asks for the store's figure build anew (build state idle, no
// finished build seen), so every match's start gate waits for its own
// build, as the first match's does.
void RestartSceneStoreBuild();

// Deletes the ring part holder's children in the release order (rope
// groups B and D, the cover, ring, corners, then groups A and C), each
// followed by its companion; the holder's pointers are left as they were.
void ReleaseRingPartHolderChildren();

// The scene's two object globals that the release deletes (set by the
// motion tasks that make them; null while absent).
extern ArenaOwnedObject* gSceneObjectA;
extern ArenaOwnedObject* gSceneObjectB;

// The release sequencer: phase 0 releases the scene's globals, the later
// phases only advance, so that the sequencer finishes.
class ReleaseSequencer : public LoadStepSequence {
 public:
  explicit ReleaseSequencer(HandlerGroup group);
  ~ReleaseSequencer() override;
  int32_t RunFirstStep() override;   // ReleaseStageGlobals
  int32_t RunSecondStep() override;  // AdvanceReleasePhase
  int32_t RunThirdStep() override;
  int32_t RunFourthStep() override;
};

ReleaseSequencer* ConstructReleaseSequencer(void* storage, HandlerGroup group);
// DeleteReleaseSequencer: the sequencer's destructor (its two jobs deleted,
// its frame handler removed), then bit 0 frees it.
ReleaseSequencer* DeleteReleaseSequencer(ReleaseSequencer* sequencer, uint32_t flags);
// The two scene objects, the display effect's run, the scene object
// manager, the entry list (each entry run, then the list freed), the scene
// task list's head; the phase advanced with heap 0 selected. Answers 1.
int32_t ReleaseStageGlobals(ReleaseSequencer* sequencer);
int32_t AdvanceReleasePhase(ReleaseSequencer* sequencer);
