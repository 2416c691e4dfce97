// The start of an online match scene and the re-synchronisation of the
// match scene: puts the match state into a defined state (the random
// sources seeded from the online session, the scene's resettable objects
// reset, the actors' 'CATA' tasks rescanned into the 'ACTL' registry, the
// stage and slot-manager walks, the actors' re-synchronised words zeroed).
// Run on request between frames and when an online match starts.
#pragma once

#include <cstdint>

class Actor;
class TaskCMIF;

// What the scene start and the re-synchronisation ask of the in-game flow,
// which lies above the match: the flow installs the port while it exists
// (`flow` null: no flow object, both steps skipped).
struct SceneFlowPort {
  void* flow = nullptr;
  // The flow's actor-list fill with the two fighters (count 2).
  void (*fillActors)(void* flow, Actor* const* actors, int32_t count) = nullptr;
  // ResetFlowOverlay.
  void (*resetOverlay)(void* flow) = nullptr;
};
extern SceneFlowPort gSceneFlowPort;

// The object whose operation starts the online match scene once.
struct MatchSceneStarter {
  uint32_t sceneStarted = 0;  // the started latch: 1 once StartMatchScene succeeded
};

// Called repeatedly (for example once a frame) until the scene has started:
// while `sceneStarted` is 0, StartMatchScene and, when it answers non-zero,
// `sceneStarted` = 1. Nothing for null.
void StartMatchSceneOnce(MatchSceneStarter* starter);
// 0 while the online layer is not in state 2, there is no session object or
// its readiness step answers 0. Otherwise: the paired handlers are told
// (NotifyPairedHandlers(1)); unless the statics' skipTaskBuild byte is set,
// every actor's tasks are built and the in-game flow (when it exists) gets
// the two fighters; then ResyncMatchScene(0). Answers 1.
int32_t StartMatchScene();

// mode 1 also resets the in-game flow's overlay; the callers pass 0.
// In order: the engine's random generator and the game's byte cursor take
// the online session's shared seed (0 without a session); the actor
// distance table is reset; actor 6's 'CMIF' task is reset; with both the
// 'RCTL' and the 'ACTL' registry, every actor's 'REFL' and 'CATA' tasks
// leave them and the actor's `listWordC` becomes 5; with a stage and the
// hub: the stage's release, the slot manager's list release and rebuild,
// the stage's restart; (mode 1) the flow's overlay; the ring's reset; every
// actor's `resyncFloat` zero; the 'CMWO' task's reset; every slot actor's
// activity word (1, mode 0) and directing word (1); the stage's ring parts,
// then all its parts, switched on; last the session's `sceneStarted` = 1.
void ResyncMatchScene(int32_t mode);

// The payload of the 'CMIF' task in the actor's second task list, or null.
TaskCMIF* GetTaskCMIF(Actor* actor);
