// Small reads the match-flow steps share: the network match word and the
// pad queries they ask of indexed-registry entries. Game thread.
#pragma once

#include <cstdint>

class Actor;
class TaskBase;

// The game root part's `networkMatchWord` (`onlineSessionWord`); 0 without
// a game root.
uint32_t NetworkMatchWord();
// The pad queries of registry entry `index`, by the entry's operation slot:
// `pressQuery` (slot 148, any of the codes 4..15 pressed this frame), the
// skip query (slot 56, START pressed) and the second end query (slot 54,
// code 6 pressed). Each is the entry's flag predicate in that slot; 0 for an
// entry that does not exist.
uint32_t RegistryPressQuery(int32_t index);
uint32_t RegistrySkipQuery(int32_t index);
uint32_t RegistryEndQuery(int32_t index);

// A task member in or out of play: the engine's visits skip it while its
// active word is 0. A missing member or one without an object is skipped.
void SetTaskMemberActive(TaskBase* member, uint32_t value);
// The scene's 'RCTL' task and the actor's 'REFL' task, or null.
TaskBase* SceneRctlTask();
TaskBase* ActorReflTask(Actor* actor);
// The collision pass back in play: the scene's 'RCTL' task and the 'REFL'
// bodies of all nine actors active again.
void SwitchSceneCollisionOn();
// One visit of the actor's task list.
void VisitActorTasks(Actor* actor);
// The ring camera's ring-list cue (its operation 13) asks nothing of the
// game's ring camera: the cues fired are only counted. Nothing without a
// ring camera.
extern uint32_t gRingListCues;
void FireRingListCue();
// One run of the view director's frame operation; nothing without one.
void RunViewDirectorOnce();
// The pinned nodes of the fighter's 'lMoG' task back to their saved
// translations, then both blend pair values cleared.
void RestorePinnedNodes(Actor* fighter);
