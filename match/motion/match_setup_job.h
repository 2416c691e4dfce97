// The match set-up job: the first scene job of the fight sequence, made by
// the sequence's job factory. Its one step creates the match scene's
// services (the 'FADE' and 'CVIB' tasks in the scene's list anchor, facade
// object A, the scene view object, facade object B, the play-area tracker,
// the render service list with the off-screen view pass and the screen
// effect service; the scene's end deletes the list),
// installs the match job's factory for the game modes that fight (1, 6 and
// 7), and reports itself finished, so the sequence part deletes it and
// starts the match job. Also the three starts of the fight sequence.
#pragma once

#include "match/motion/sequence_part.h"

class LoadStepSequence;

class MatchSetupJob final : public SceneJob {
 public:
  // RunMatchSetup, then the finished state.
  int32_t Step() override;

  int32_t state = kSceneJobPending;  // kSceneJobFinished once the set-up ran
};

// RunMatchSetup: answers 1. What an earlier match left of its set-up is
// named in the log (a warning: its owner's end did not release it).
int32_t RunMatchSetup(MatchSetupJob* job);
// The end of what RunMatchSetup made, for the scene owner whose match is
// over (the fight sequence, the match session's scene handler): the scene
// task lists with their tasks, facade objects A (when the stage's release
// has not taken it) and B, the play-area tracker, the render service list
// and what the match gave the view director (the director itself stays).
// Every global it releases is null afterwards; a second call does nothing.
void ReleaseMatchSetup();
// The job in `memory` (not started); null for null memory
// (`ConstructSequencePartA` of the fight sequence).
MatchSetupJob* ConstructMatchSetupJob(void* memory);
// Deleting destructor: bit 0 of flags frees the job's block.
MatchSetupJob* DeleteMatchSetupJob(MatchSetupJob* job, uint32_t flags);

// The fight sequence's job factory: its create operation makes the set-up
// job on the current heap (null when there is no room).
class FightSceneJobFactory final : public SceneJobFactory {
 public:
  SceneJob* Create(int32_t argument) override;
};

// `MatchJobFactory`: its create operation (`CreateMatchJob`) makes the
// match job (the stage load sequence) in the group the factory argument
// names (null when there is no room).
class MatchJobFactory final : public SceneJobFactory {
 public:
  SceneJob* Create(int32_t argument) override;
};

// `CreateMatchJob`: the factory's create operation; null for a null
// factory or when there is no room.
SceneJob* CreateMatchJob(SceneJobFactory* factory, int32_t argument);
// The simulation job base's step (RunJobAStep) with the arguments unchanged.
int32_t ForwardToJobStep(LoadStepSequence* sequence);

// The scene's singletons, each made on the current heap into its global
// (null when there is no room): the scene view object (the view director,
// gCameraManager; one already there is kept), facade objects A and B (gFacadeObjectA, gFacadeObjectB) and the
// simulation object (playAreaTracker). The objects' destruction belongs to
// their owners: a creator overwrites its global.
void CreateSceneViewObject();
void CreateFacadeObjectA();
void CreateFacadeObjectB();
void CreateSimObject();

// The start of the fight sequence: the statics' scene word (the memory
// layout word) kMatchMemoryLayout, the match start word (the shared frame
// countdown) 0, heap 0 selected (it stays selected) and the sequence made in
// a new block (nothing when there is no room).
void StartFightScene();
// The root slot table's first array saved over its second, then
// StartFightScene (`TransitionCallbackC`).
void SaveRootSlotAndStartFightScene();
// The second array restored over the first, the statics' result area
// zeroed and both winner bytes 0xFF, then StartFightScene.
void RestoreRootSlotAndStartFightScene();
