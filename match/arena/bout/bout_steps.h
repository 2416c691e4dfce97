// The bout's set-up and release step objects that the scene sequencers run
// around each bout: the set-up creates the flow objects and the bout's
// holders, loads the two 2D scenes of the bout display, waits until they are
// shown and starts the bout; the release tears the holders down. Game
// thread, inside the sequencer's frame handler.
#pragma once

#include <cstdint>

#include "match/arena/bout/arena_objects.h"
#include "match/arena/bout/step_objects.h"

// What the steps call of neighbours above the arena: the arena scene, the
// in-game flow's flow list and sub-screen holder, the arena managers' scene
// holder and their intermediate step class. The boot installs them; each is
// null until then (the step then skips it, or takes the answer given), and
// the scene holder and the arena scene's release have no provider in the
// game, so they stay null. The display slot hub, the text manager and the
// cue-state service are called directly.
struct BoutStepPorts {
  // The arena scene's load-request object has a non-zero first word; null: no.
  int32_t (*loadRequested)() = nullptr;
  // The flow objects (created on heap 0, outliving the bout); null: none.
  void* (*createFlowList)() = nullptr;
  void* (*createFlowSubScreenHolder)() = nullptr;
  void (*resetFlowList)(void* flowList) = nullptr;
  // The flow list's restart when the bout starts; null: nothing.
  void (*restartFlowList)(void* flowList) = nullptr;
  // The release of the flow list's overlay (the flow it links), when it
  // links one: its screens close and the flow stops; null: nothing.
  void (*releaseFlowOverlay)(void* flowList) = nullptr;
  // The flow sub-screen holder's busy word (0 while it is idle); null: idle.
  uint32_t (*subScreenBusyWord)(void* holder) = nullptr;
  // The bout's scene holder and its release; null: none.
  void* (*createSceneHolder)() = nullptr;
  void (*releaseSceneHolder)(void* holder) = nullptr;
  // The arena scene's restart and release; null: nothing.
  void (*restartArenaScene)() = nullptr;
  void (*releaseArenaScene)() = nullptr;
  // The intermediate class's versions of the steps; null: done (1).
  int32_t (*baseStep)(int32_t step) = nullptr;
  // The release's intermediate class's versions (its forwarded steps);
  // null: done (1).
  int32_t (*releaseBaseStep)(int32_t step) = nullptr;
};
extern BoutStepPorts gBoutStepPorts;

// The bout's globals: null when absent.
extern void* gFlowList;
extern void* gFlowSubScreenHolder;
extern CounterRecord* gCounterRecord;
extern void* gSceneHolder;
extern int32_t gActorCountWord;

// The display slots of the bout display and its cue states.
inline constexpr int32_t kBoutDisplaySlotA = 10;
inline constexpr int32_t kBoutDisplaySlotB = 11;
inline constexpr int32_t kBoutCueStates[3] = {9, 10, 11};
inline constexpr int32_t kBoutStartCall = 4;  // the call that starts the bout

// Steps 0 to 3 in the order below; the last three are the base's.
class BoutSetupSteps : public SevenStepObject {
 public:
  enum Step : int32_t {
    kBuildStep = 0,      // BoutBuildStep
    kSceneLoadStep = 1,  // BoutSceneLoadStep
    kDisplayStep = 2,    // BoutDisplayStep
    kStartStep = 3,      // BoutStartStep
  };
  int32_t RunStep(int32_t index) override;
  int32_t frameCounter = 0;
  // 1 once the build step has asked for the set-up's stage.
  int32_t stageAsked = 0;
  // The calls the display step waited for a missing display slot's scene
  // (bounded by kBoutDisplayWaitFrames), and whether it named them.
  int32_t displayWaitCalls = 0;
  bool displayMissingNamed = false;
};

// Steps 0 to 3 in the order below; the last one is the base's.
class BoutReleaseSteps : public FiveStepObject {
 public:
  enum Step : int32_t {
    kReleaseFirstStep = 0,  // BoutReleaseFirstStep
    kReleaseStep = 1,       // BoutReleaseStep
    kForwardStepA = 2,      // ForwardReleaseStepA
    kForwardStepB = 3,      // ForwardReleaseStepB
  };
  int32_t RunStep(int32_t index) override;
  uint32_t words[3] = {1, 0, 0};
};

// The constructors on storage for one object (null storage: null).
BoutSetupSteps* ConstructBoutSetupSteps(void* storage);
BoutReleaseSteps* ConstructBoutReleaseSteps(void* storage);
// The release's two further steps: the intermediate class's versions.
int32_t ForwardReleaseStepA(BoutReleaseSteps* steps);
int32_t ForwardReleaseStepB(BoutReleaseSteps* steps);

int32_t BoutBuildStep(BoutSetupSteps* steps);
int32_t BoutSceneLoadStep(BoutSetupSteps* steps);
int32_t BoutDisplayStep(BoutSetupSteps* steps);
int32_t BoutStartStep(BoutSetupSteps* steps);
int32_t BoutReleaseStep(BoutReleaseSteps* steps);
// Fills the boot table's short and long entries of the nine actor slots
// from the game root's slots (the short entries 9..11 reset); in play mode
// 6 the first two slots take the pads' selection. Nothing without a table.
void FillBootEntries();
void CreateFlowList();
void CreateFlowSubScreenHolder();
void DestroySceneHolder();
