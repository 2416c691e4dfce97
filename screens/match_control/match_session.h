// The match session sequence (`MatchSessionSequence`, id 22) and its scene
// handler (`MatchSceneHandler`, `MatchSceneHandler`). The sequence
// brings a match up over several frames (the game manager's root, the menu
// control, the scene handler), takes it down once the match exit code is
// set, and decides which frame groups run while it is current. The scene
// handler prepares the match (game mode 6, the participants, the sequence
// part, the text panel), fades the picture in, places the actors, holds or
// releases the match every frame (`MatchHoldWord`), keeps the full-screen
// tint of the menu and releases its sub-objects at the end.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/core/sequence.h"
#include "match/flow_statics.h"
#include "screens/manager/handler_parts.h"

class MenuTextPanel;
class MenuItemTable;

inline constexpr int32_t kMatchSessionSequenceId = 22;

class MatchSessionSequence final : public Sequence {
 public:
  // CreateMatchSessionSequence: the base (id 22, made current), the game root's fifth
  // word cleared, the profile manager's entries walked.
  MatchSessionSequence();
  // Deletes the scene handler.
  ~MatchSessionSequence() override;
  void OnFrameStart() override;  // RunSetupStep
  void OnFrameEnd() override;    // RunEndCheck (may delete the sequence)
  uint32_t FrameGroupFilter(int32_t group, uint32_t enableWord) override;

  class MatchSceneHandler* sceneHandler = nullptr;  // owned
  // The session's set-up (`OnFrameStart`) and its end once the match has
  // an exit code (`OnFrameEnd`).
  enum class SetupStep : int32_t {
    kCreateRoot = 0,  // the game manager's root
    kAwaitRoot = 1,   // until it runs and the display slot is ready
    kMakeMenu = 2,    // the match menu control (again while there is no room)
    kMakeSceneHandler = 3,
    kDone = 4,
  };
  enum class EndPhase : int32_t {
    kStartTransition = 0,  // the menu's transition, the match end told
    kAwaitItemStart = 1,   // the item past its start: its dialog closes
    kAwaitItemClosed = 2,  // the held item closed: the banner unloads
    kAwaitBannerGone = 3,  // the banner idle and the menu phase done
    kTearDownScene = 4,    // the root's next phase, the scene's tear-down
    kAwaitSequenceIdle = 5,
    kAwaitRootFinished = 6,  // the finished root deleted
    kAwaitLoaders = 7,       // the slots' loaders, then finished
  };
  EndPhase endPhase = EndPhase::kStartTransition;
  SetupStep setupStep = SetupStep::kCreateRoot;
  int32_t finished = 0;
  int32_t waitForLoaders = 1;
  int32_t hostModeSet = 0;
};

MatchSessionSequence* CreateMatchSessionSequence(void* memory);
MatchSessionSequence* DeleteMatchSessionSequence(MatchSessionSequence* sequence, uint32_t flags);
void RunSetupStep(MatchSessionSequence* sequence);
// One take-down phase; answers nothing.
void RunEndPhase(MatchSessionSequence* sequence);
void RunEndCheck(MatchSessionSequence* sequence);
uint32_t FilterFrameHandlerGroup(MatchSessionSequence* sequence, int32_t group, uint32_t defaultAnswer);
void RecreateMatchMenuControl();
void CreateSceneHandler(MatchSessionSequence* sequence);

// The frame-group filter's words are the match statics (match/flow_statics.h):
// `FrameRanWord` = FreezeStepPending, `SharedCountdownWord` =
// FreezeFrameCount, `GroupRestrictionWord` = `InGameFlowHold` = MatchHoldWord.
inline constexpr uint32_t& FrameRanWord = FreezeStepPending;
inline constexpr int32_t& SharedCountdownWord = FreezeFrameCount;
inline constexpr uint32_t& GroupRestrictionWord = MatchHoldWord;
inline constexpr uint32_t& InGameFlowHold = MatchHoldWord;
// The scene's take-down word `ForcedFightEndWord` is the match's
// (match/flow_statics.h).
// The second mode word, 0 with the game mode 6.
extern uint32_t MatchModeSubWord;

// The clear job of a hidden scene.
class SceneClearJob final : public JobHandler {
 public:
  SceneClearJob();
  void Run() override;  // EmitSceneClear
};

class MatchSceneHandler final : public FramePhaseHandler, public ManagerFramePart, public ManagerJobPart {
 public:
  // The scene handler: the parts, the fields, MatchIntroActive 0; with the
  // preparation not started, its start and the paired host's mode 1; the
  // item table and the clear job (null when they cannot be had).
  MatchSceneHandler();
  // DestroyMatchSceneHandler.
  ~MatchSceneHandler() override;
  void OnFrameStart() override;  // RunSceneFrame
  // The phase table's other two operations: the spot map asked for after
  // the frame groups (before the job groups draw), nothing at the frame's end.
  void OnAfterFrameGroups() override;  // SetArenaSpdsFlag
  void FrameRun() override;            // RunSceneStage
  void JobRun() override;              // DrawSceneFrame

  int32_t reservedA = 0;
  std::atomic<float> tintLevel;
  int32_t stagingFiveSeen = 0;
  int32_t cueLoaded = 0;
  int32_t reservedB = 0;  // 1 after DetachMatchActors
  int32_t introRequested = 0;
  std::atomic<int32_t> sceneVisible{1};  // the pass hold
  int32_t entryNotified = 0;
  int32_t countdown = 0;
  int32_t reservedC = 0;
  int32_t controllerResets = 0;  // the running frames
  // The stages the scene runs through, and the steps of the first two; both
  // stages end in kStepDone.
  enum : int32_t { kStagePreparation = 1, kStagePlacement = 2, kStageRelease = 3 };
  enum : int32_t {
    kStepCheckPreparation = 1,    // preparation: started, or already done
    kStepAwaitPreparation = 2,    // the match's preparation finishing
    kStepAwaitStaging = 3,        // the front end's staging starting
    kStepAwaitStagingIntro = 4,   // the staging past its first state: the intro on
    kStepAwaitCameraManager = 5,  // the camera manager, then the text panel
    kStepAwaitIntroCamera = 6,    // the intro camera current: the fade in starts
    kStepAwaitIntroFade = 7,      // the intro's fade ending
    kStepShowWithoutIntro = 10,   // no intro: the scene shown at once
    kStepDone = 11,
  };
  enum : int32_t {
    kStepPrepareActors = 1,        // placement: the actors prepared
    kStepAwaitActorsPrepared = 2,  // the preparation done: the actors placed
    kStepAwaitCmifTasks = 8,       // the computer's fighters given their tasks
    kStepPlacementCountdown = 9,   // the placement's frames counted down
  };
  // The release of the text panel and the item table (`RunReleaseStep`).
  enum class TeardownStep : int32_t {
    kNone = 0,
    kDisablePanel = 1,  // the text panel's drawing off
    kSettleA = 2,       // two frames for the last draw
    kSettleB = 3,
    kDeleteObjects = 4,  // the panel and the table deleted
    kDone = 5,
  };
  TeardownStep teardownStep = TeardownStep::kNone;
  int32_t step = kStepCheckPreparation;
  int32_t stage = kStagePreparation;
  MenuTextPanel* textPanel = nullptr;  // owned
  MenuItemTable* itemTable = nullptr;  // owned
  SceneClearJob* clearJob = nullptr;   // owned
  // Frames the placement's kStepAwaitCmifTasks has waited for the actors' 'CMIF' tasks.
  int32_t cmifWaitFrames = 0;
};

MatchSceneHandler* DestroyMatchSceneHandler(MatchSceneHandler* handler, uint32_t flags);
void RunSceneFrame(MatchSceneHandler* handler);
void RunSceneStage(MatchSceneHandler* handler);
void RunPreparationStep(MatchSceneHandler* handler);
void RunPlacementStep(MatchSceneHandler* handler);
void RunReleaseStep(MatchSceneHandler* handler);
void StartPlacementStage(MatchSceneHandler* handler);
void DetachMatchActors(MatchSceneHandler* handler);
void SetSceneVisible(MatchSceneHandler* handler, int32_t value);
void PrepareSceneActors(MatchSceneHandler* handler);
void PrepareMatchParticipants(MatchSceneHandler* handler);
void StepSceneIntro(MatchSceneHandler* handler);
int32_t IsManagedIntroReady(MatchSceneHandler* handler);
void RequestManagedIntro(MatchSceneHandler* handler);
void UpdateSceneTint(MatchSceneHandler* handler);
void BeginSceneTeardown(MatchSceneHandler* handler);
void RefreshItemTable(MatchSceneHandler* handler);
int32_t IsTextPanelReady(const MatchSceneHandler* handler);
void DrawSceneFrame(MatchSceneHandler* handler);
void EmitSceneClear();
// The match held: MatchHoldWord 1, the vibration stopped on all eight
// controllers. Released: MatchHoldWord 0, vibration allowed again
// (`ReleaseMatchHold`).
void HoldMatchAndStopRumble(MatchSceneHandler* handler);
void ReleaseInGameFlowHold();
inline void ReleaseMatchHold(MatchSceneHandler*) { ReleaseInGameFlowHold(); }
// The arena's 'SPDS' flag word := 1 (reached through the scene handler's
// phase table, every frame after the frame groups; its destructor clears it).
void SetArenaSpdsFlag();

// The participants' set-up before a match (`SetupMatchParticipants`) and the
// fighters' parameter records (`SetupFighterParams`).
void SetupMatchParticipants();
void SetupFighterParams();
