// The online front end's top-level sequences: the online menu sequence
// (`OnlineMenuSequence`, id 10, the mode set-up) that walks a small stack of
// online screens, starts an online match from the screen of state 5 and
// leaves to the front end or, without an Ethernet link, to the id-2
// sequence; and the online scene sequence (`OnlineSceneSequence`,
// `OnlineSceneSequence`, id 11) that sets the fighter slots up from a player entry,
// builds the scene, shows the online scene screen over it and hands back to
// the online menu. Each hand-over deletes the running sequence and then
// creates the next one in the same frame.
#pragma once

#include <cstdint>

#include "engine/core/sequence.h"

class OnlineScreenBase;
class ServiceTaskObject;
class OnlineMenuData;
struct PersistentRecordBlock;

inline constexpr int32_t kOnlineMenuSequenceId = 10;

inline constexpr int32_t kOnlineSceneSequenceId = 11;

// Per state number: the entry last chosen there, the state it was entered
// from going forward, and its screen (owned).
struct ScreenRecord {
  int32_t result = 0;
  int32_t previous = 0;
  OnlineScreenBase* screen = nullptr;
};

class OnlineMenuSequence final : public Sequence {
 public:
  // CreateOnlineMenuSequence (entry): 0 the first screen, 1 back from the online
  // scene, 2 the join screen (kStateSessionJoin).
  explicit OnlineMenuSequence(int32_t entry);
  // DestroyOnlineMenuSequence.
  ~OnlineMenuSequence() override;
  void OnFrameStart() override;        // OnlineMenuStep
  void OnAfterFrameGroups() override;  // ForwardPhaseToSequencePartA
  void OnFrameEnd() override;          // ForwardPhaseToSequencePartB

  // The menu's states; a screen's state is also its record and the kind
  // of screen the factory builds for it.
  enum : int32_t {
    kStateNone = 0,
    kStateChoiceMenu = 2,
    kStateEntrySearch = 3,
    kStateRecordSelect = 4,
    kStateOnlineSession = 5,
    kStateSessionJoin = 6,
    kStateMatchStart = 9,
    kStateLeave = 10,
    kStateNoLink = 11,       // no network link: the stage is started
    kStateNoLinkLeave = 12,  // and the menu leaves to the screen table
    kStateCount = 13,
  };
  ScreenRecord screens[kStateCount];
  ServiceTaskObject* serviceTask = nullptr;
  OnlineMenuData* menuData = nullptr;
  int32_t matchStartStep = 0;
  int32_t leaveStep = 0;
  int32_t state = kStateNone;
  int32_t noLink = 0;
  // 1 when the menu brought the game manager up itself: it loads its scene
  // once the manager's display hub is there.
  int32_t broughtManagerUp = 0;
  // 1 while the menu waits to end the opening overlay of the manager it
  // brought up (no title menu follows to end it).
  int32_t endsManagerOverlay = 0;
  // 1 while the entry's first screen waits for the display hub and the
  // online scene of the manager the menu brought up; deferredEntry is the
  // entry it opens.
  int32_t entryDeferred = 0;
  int32_t deferredEntry = 0;
  // The working record block this mode made (none when one was there); it
  // goes with the mode.
  PersistentRecordBlock* ownedRecordBlock = nullptr;
};

OnlineMenuSequence* CreateOnlineMenuSequence(void* memory, int32_t entry);
OnlineMenuSequence* DeleteOnlineMenuSequence(OnlineMenuSequence* sequence, uint32_t flags);
void OpenOnlineScreen(OnlineMenuSequence* s, int32_t newState, int32_t goingBack);
void CloseOnlineScreen(OnlineMenuSequence* s);
void ReturnToPreviousScreen(OnlineMenuSequence* s);
int32_t IsOnlineScreenDone(const OnlineScreenBase* screen);
int32_t IsOnlineScreenSettled(const OnlineScreenBase* screen);
// The per-frame step (`OnlineMenuStep`) and its state steps.
void OnlineMenuStep(OnlineMenuSequence* s);
void OnlineMenuState2Step(OnlineMenuSequence* s);
void OnlineMenuState3Step(OnlineMenuSequence* s);
void OnlineMenuState4Step(OnlineMenuSequence* s);
void OnlineMenuState5Step(OnlineMenuSequence* s);
void OnlineMenuState6Step(OnlineMenuSequence* s);
void OnlineMenuMatchStartStep(OnlineMenuSequence* s);
void OnlineMenuLeaveSteps(OnlineMenuSequence* s);
void OnlineMenuNoLinkStep(OnlineMenuSequence* s);
void OnlineMenuLeaveStep(OnlineMenuSequence* s);
void SetupNextFromModeWord(OnlineMenuSequence* s);

// The shared objects of the online sequences.
void CreateOnlineRecordHolder();
void DestroyOnlineRecordHolder();

class OnlineSceneSequence final : public Sequence {
 public:
  // CreateOnlineSceneSequence.
  OnlineSceneSequence();
  // DeleteOnlineSceneSequence.
  ~OnlineSceneSequence() override;
  void OnFrameStart() override;        // OnlineSceneStep
  void OnAfterFrameGroups() override;  // ForwardPhaseToSequencePartA
  void OnFrameEnd() override;          // ForwardPhaseToSequencePartB

  // The scene's states; a state also names its screen record.
  enum : int32_t {
    kStateSlotsFromFirstEntry = 1,   // the fighter slots from player entry 0
    kStateSlotsFromSecondEntry = 2,  // or from entry 1
    kStateAwaitSlotRelease = 3,      // slot 0's release finishing
    kStateBuildScenePart = 4,
    kStateAwaitStage = 5,  // the stage ready: its screen opens
    kStateFinishScreen = 6,
    kStateHandOver = 7,  // back to the online menu
    kStateLeave = 8,
  };
  ScreenRecord screens[9];
  ServiceTaskObject* serviceTask = nullptr;
  int32_t state = kStateSlotsFromFirstEntry;
  int32_t handOver = 0;
  int32_t leaveStep = 0;
  // Frames leaveStep 2 has seen the watcher's failure (logged once).
  int32_t failureFrames = 0;
};

OnlineSceneSequence* CreateOnlineSceneSequence(void* memory);
OnlineSceneSequence* DeleteOnlineSceneSequence(OnlineSceneSequence* sequence, uint32_t flags);
void OnlineSceneStep(OnlineSceneSequence* s);
void OpenSceneScreen(OnlineSceneSequence* s, int32_t newState, int32_t goingBack);
void CloseSceneScreen(OnlineSceneSequence* s);
void SetUpSceneSlotsFromFirstEntry(OnlineSceneSequence* s);
void SetUpSceneSlotsFromSecondEntry(OnlineSceneSequence* s);
void BuildScenePart(OnlineSceneSequence* s);
void WaitForStageReady(OnlineSceneSequence* s);
void FinishSceneScreen(OnlineSceneSequence* s);
void HandOverToOnlineMenu(OnlineSceneSequence* s);
void LeaveOnlineScene(OnlineSceneSequence* s);
