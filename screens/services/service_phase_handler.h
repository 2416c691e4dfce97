// The service phase handler (`ServicePhaseHandler`): follows the load of
// a scene (a match, the demonstration match behind the title screens, or
// only a scene's actors) step by step, once per frame, and tells the rest of
// the game when it is finished. A starter writes the kind and the first
// phase; each frame the update checks the current phase's condition and
// moves on when it holds. Phase 9 is finished, phase 0 nothing started since
// the last reset; readers compare the phase word with those two.
//
// The loading itself is done by the boot registry (the scene load
// director), the actor slot manager, the item list holder, the scene
// sub-object set, the flow objects and the CMIF data object. They live in
// layers that build on this one, so the boot installs what the phases ask
// of them (`MatchPreparationHooks`). An operation that is not installed has
// nothing to wait for: its condition holds and its action does nothing.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/handlers.h"

class ServicePhaseHandler final : public FramePhaseHandler {
 public:
  ServicePhaseHandler();
  ~ServicePhaseHandler() override;
  // The frame phase that runs `ServicePhaseUpdate`.
  void OnFrameStart() override;

  std::atomic<int32_t> phase{0};  // 0 nothing started; 1..8 the kind's steps; 9 finished
  std::atomic<int32_t> kind{0};   // 0 none; 1..6 which sequence of steps is followed
};

// Null while absent; the dispatcher's teardown deletes the handler, which
// clears the pointer.
extern ServicePhaseHandler* gServicePhaseHandler;
inline constexpr ServicePhaseHandler*& gMatchPreparationStatus = gServicePhaseHandler;

ServicePhaseHandler* ConstructServicePhaseHandler(void* memory);
// Boot step: allocate, construct, store (null when the allocation fails).
void CreateServicePhaseHandler();
// Shutdown step: delete, clear (null pointer: only clears).
void DestroyServicePhaseHandlerSingleton();

// What the phases and the starters use of their neighbours.
struct MatchPreparationHooks {
  // The boot registry: its request-in-progress word (`IsStagePending`), its
  // entries' readiness (`AllSlotsReady`), the nine passes posting the actor
  // builds (`RebuildAllActors`), the entries' set-up for a match
  // (`RefreshAllSlots`) and the seven-word scene request.
  int32_t (*sceneRequestBusy)() = nullptr;
  int32_t (*sceneEntriesReady)() = nullptr;
  void (*postActorBuilds)() = nullptr;
  void (*setUpEntriesForMatch)() = nullptr;
  void (*postSceneRequest)(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f,
                           int32_t g) = nullptr;
  // The actor slot manager: every active slot ready (`AreActorSlotsReady`),
  // and the fighters' two actor-table entries taken from slots 0 and 1
  // where empty (with the slots' info words).
  int32_t (*actorSlotsReady)() = nullptr;
  void (*takeFighterActors)() = nullptr;
  // The item list holder: its auxiliary-object word (`GetItemListAuxWord`), the
  // release of its list and the auxiliary object's creation
  // (`EnsureStagedPackLoader` on heap 42 with the scene set-up words).
  uint32_t (*itemListAuxWord)() = nullptr;
  void (*releaseItemList)() = nullptr;
  void (*ensureAuxObject)() = nullptr;
  // The scene sub-object set: its ready word, and its creation from the
  // scene sub-object source (`CreateSubObjects4c`(source, 1)).
  uint32_t (*sceneSubObjectsReady)() = nullptr;
  void (*createSceneSubObjects)() = nullptr;
  // The CMIF data object's load.
  uint32_t (*cmifDataLoaded)() = nullptr;
  // `EnsureFlowObjects`, and the flow state holder's busy word.
  void (*ensureFlowObjects)() = nullptr;
  uint32_t (*flowStateBusy)() = nullptr;
  // The paired handler host: the mode, and the notice to both handlers.
  void (*setPairedHostMode)(int32_t mode) = nullptr;
  void (*notifyPairedHandlers)(int32_t value) = nullptr;
  // The match set-up: the fighters' parameter records (the match loads of
  // kinds 2 and 4) and the participants from the stored pair of fighters
  // (`ConfigureMatchFromStore`, the demonstration scene).
  void (*setupFighterParams)() = nullptr;
  void (*setupMatchParticipants)() = nullptr;
  // The in-game mode word's demonstration mode (6), the cue state 7 when
  // there is a cue service, and the stage object's first word 1.
  void (*enterMatchMode)() = nullptr;
  void (*setDemoCueState)() = nullptr;
  void (*markStageObject)() = nullptr;
};
extern MatchPreparationHooks gMatchPreparationHooks;

// Per frame: the kind's step (see the kinds in the source).
void ServicePhaseUpdate(ServicePhaseHandler* handler);
void RunDemoScenePhase(ServicePhaseHandler* handler);
void RunMatchActorsPhase(ServicePhaseHandler* handler);
void RunMatchPhase(ServicePhaseHandler* handler);
void RunTitleDemoPhase(ServicePhaseHandler* handler);

// The starters: each writes the kind and the first phase, then prepares
// what the kind's steps wait for (they do not wait). A null handler: nothing.
// Kind 2, phase 2: the paired host's mode 1, the fighters' parameters, the
// registry's entries set up for the match (the match set-up).
void StartMatchSetUpPhase(ServicePhaseHandler* handler);
// Kind 4, phase 2: the fighters' parameters and the registry's entries; the
// callers set the paired host's mode themselves (the service flows).
void StartServiceFlowPhase(ServicePhaseHandler* handler);
// Kind 1, phase 1: the demonstration scene with the cue state (the title
// service screen and the match set-up).
void StartCueDemoPhase(ServicePhaseHandler* handler);
// Kind 5, phase 1: `PrepareDemoScene` (the title screens).
void StartTitleDemoPhase(ServicePhaseHandler* handler);
void PrepareDemoScene(ServicePhaseHandler* handler);
// The scene request of the demonstration (first parameter 1, the rest 0),
// the stage object's first word 1, and the statics' bytes 64..99 zeroed
// with the word at byte 64 1.
void PostDemoSceneRequest();
// The match set-up's names for kinds 1 and 2.
void StartMatchPreparation(ServicePhaseHandler* handler);
// Kind and phase 0 (the reset before a new load).
void ResetServicePhase(ServicePhaseHandler* handler);
// The phase word, 0 without the object.
int32_t MatchPreparationProgress();
