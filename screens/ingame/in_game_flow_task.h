// The in-game flow: the one object that runs the player-facing side of a
// match on top of the fighting (fight HUD, pause menu, interrupt overlay,
// end-of-match screens, the reaction to the system interface). A frame
// handler of group 4 steps it on the game thread; a job handler of group 48
// draws it on a job worker while the game thread waits.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "engine/game_root.h"
#include "match/flow_statics.h"
#include "runtime/xapi/xapi_types.h"
#include "screens/ingame_screens/elements/display_layers.h"

class Actor;
class TaskBase;
class FighterGaugePanel;
class RoundClock;
class FighterGaugeScreen;
class PauseMenuController;
class FighterChoiceScreen;
class WinnerScreen;
class JudgingScreen;
class MatchStatsScreen;
class ResultsScreen;
class FlowMessageMenu;
class FlowAnnouncer;
class FlowStatusBanner;
class ButtonState;
class InGameFlowTask;

// Globals the match code sets and the flow reads: the result gate, the
// round's frames and the scene's task list are the match's
// (match/flow_statics.h), as are the game-mode word `GameModeWord`, the
// pause-lock word `MatchHoldWord` and the pause-allowed word
// `FightActiveWord`.
extern uint32_t PauseExitWord;

// Owned here: the listener handle and the 2D scales.
extern HANDLE FlowListenerHandle;
extern float TwoDAlphaScale;
extern float TwoDScaleB;
extern float TwoDScaleC;

// The in-game flow singleton (0 while there is none).
extern InGameFlowTask* InGameFlowHolder;

// Ten words: the two group words, then a status word per controller.
struct ControllerWatchRecord {
  uint32_t groupWords[2];
  uint32_t status[8];
};

// The two handler parts: each forwards its run to the flow.
class InGameFlowFramePart : public FrameHandler {
 public:
  InGameFlowFramePart();
  void Run() override;
};
class InGameFlowJobPart : public JobHandler {
 public:
  InGameFlowJobPart();
  void Run() override;
};

class InGameFlowTask : public InGameFlowFramePart, public InGameFlowJobPart {
 public:
  // ConstructInGameFlowTask.
  InGameFlowTask();
  ~InGameFlowTask() override;

  // Virtual operations after the frame-handler run.
  virtual void DriveFighterPanels();
  virtual void FlowRefreshHook() {}
  virtual void StartInGameFlow();
  virtual void FlowStepHook() {}
  virtual void InGameFlowStep();
  virtual int32_t AcceptsFlowActor(Actor* actor);
  virtual void CheckPanelsMatchActors();
  virtual void StepReservedState() {}
  virtual void StepWinnerState();
  virtual void StepJudgingState();
  virtual void StepInterimState();
  virtual void StepResultsState();
  virtual void DrawInGameFlowHud();
  virtual void DrawReservedState() {}
  virtual void DrawWinnerState();
  virtual void DrawJudgingState();
  virtual void DrawInterimState();
  virtual void DrawResultsState();
  virtual uint32_t QueryPadPause(ButtonState* controller, int32_t c);
  virtual void CreateFighterPanels();

  uint32_t reservedWordA = 0;
  int32_t stateCode = 0;
  int32_t savedStateCode = 0;
  uint32_t actorCount = 0;
  uint32_t hudFlag = 0;
  uint32_t startedFlag = 0;
  uint32_t controllerSlotFlags[2] = {};
  uint32_t sideFlags[2] = {};
  GameStatics* gameStatics = nullptr;
  Actor* actorList[2] = {};
  DisplayNode* displayRoot = nullptr;
  FighterGaugePanel* fighterPanels[2] = {};
  uint32_t clearedWord = 0;
  RoundClock* timerDisplay = nullptr;
  FighterGaugeScreen* nodeScreen = nullptr;
  PauseMenuController* pauseMenu = nullptr;
  FighterChoiceScreen* sideScreen = nullptr;
  WinnerScreen* winnerScreen = nullptr;
  JudgingScreen* judgingScreen = nullptr;
  MatchStatsScreen* matchStatsScreen = nullptr;
  ResultsScreen* resultsScreen = nullptr;
  FlowMessageMenu* interruptOverlay = nullptr;
  FlowAnnouncer* announcer = nullptr;
  FlowStatusBanner* statusBanner = nullptr;
  JobHandler* childScreen = nullptr;
  uint32_t reservedWordB = 0;
  uint32_t resultWords[3] = {};  // results 3, 4 and 5
  int32_t overlayControllerMode = 2;
  ControllerWatchRecord watchRecord = {};
  int32_t lostController = -1;
  uint32_t lossCheckEnable = 1;
  uint32_t groupWords[2] = {};
  int32_t overlayKind = 6;
  uint32_t overlayArgument = 0;
  uint32_t watchCounter = 0;
  // Further words, not read here.
  uint32_t holdWordA = 0;
  uint32_t holdWordB = 0;
  uint32_t busyWord = 0;
  uint32_t extraLayerFlag = 0;
  uint32_t firstUpdateFlag = 0;
  LayerMask updateMask = 0;
  LayerMask drawMask = 0;
  uint32_t systemUiPauseFlag = 0;
  // Not a word of the flow's own: the state the draw last ran, so its log
  // names each state once as the drawing reaches it (-1 none yet).
  int32_t loggedDrawState = -1;
};

// Creation and life.
InGameFlowTask* CreateInGameFlowTask();
// The deleting destructor: bit 0 of flags frees the object.
void DeleteInGameFlowTask(InGameFlowTask* flow, uint32_t flags);
void InGameFlowTeardown(InGameFlowTask* flow);
// The flow's step and draw switches and its HUD flag, the three words of the
// screen (0 stops the whole flow, 1 runs and draws it); nothing for no flow.
void SetInGameFlowActive(InGameFlowTask* flow, uint32_t value);
void SetFlowDrawEnabled(InGameFlowTask* flow, uint32_t value);
void InGameFlowUpdate(InGameFlowTask* flow);
void DrawInGameFlow(InGameFlowTask* flow);
void DecideExtraLayer(InGameFlowTask* flow);
// Operations the manager runs on a hold and on a set-up restart.
void InGameFlowNotifyA(InGameFlowTask* flow);
void InGameFlowNotifyB(InGameFlowTask* flow);

// The end-of-match screens' scene, display slot 11 (winner, judging,
// statistics and results screens draw from it). The bout set-up's scene
// load opens it; a match that set up without those steps has it opened by
// the flow's preparation (`OpenEndOfMatchScene`; nothing when it is open or
// there is no hub). `BuildEndOfMatchScene` builds it once it has loaded,
// before a screen is made on it; a scene still loading or missing stays
// unbuilt and the screens go on without it.
void OpenEndOfMatchScene();
void BuildEndOfMatchScene();
// The fighter choice screen's scene, display slot 10, which the bout set-up
// loads: built once it has loaded; whether it is built.
bool BuildChoiceScene();

// Screens.
void SwitchToWinnerScreen(InGameFlowTask* flow);
void SwitchToJudgingScreen(InGameFlowTask* flow);
void SwitchToInterimScreen(InGameFlowTask* flow);
void SwitchToResultsScreen(InGameFlowTask* flow);
// The fighter choice screen in the flow's side slot: made anew on the last
// heap (the one held before deleted first; none without its scene), done
// when the slot is empty or the screen has finished its closing, and
// deleted.
void SwitchToFighterChoiceScreen(InGameFlowTask* flow);
uint32_t IsFighterChoiceDone(InGameFlowTask* flow);
void CloseFighterChoiceScreen(InGameFlowTask* flow);
void ShowNodeScreen(InGameFlowTask* flow);
void DeleteNodeScreen(InGameFlowTask* flow);
void ForwardToResultScreen(InGameFlowTask* flow);
void CloseFlowScreens(InGameFlowTask* flow);
// The camera's flow codes below 100 (`ForwardFlowCode`) reach the flow list
// (`FlowCodeTarget`, the resource holder of flow_resource_holder.h), whose
// current entry is its linked flow task. Code 1 moves the flow's current
// screen on (`AdvanceFlowScreen`); any other code hides the fight HUD's
// panels (`HideFlowPanels`(flow, 1)), as the camera takes over at a bout's
// end. Nothing happens without a target or a linked task.
class FlowResourceHolder;
void ForwardFlowCode(FlowResourceHolder* target, uint32_t code);
// The current state's screen moves on: the winner screen of state 2 leaves
// its shown step and fades out (MoveWinnerScreenOn). The screens of states
// 3 to 5 end by their own press and timers, so the code leaves them alone.
void AdvanceFlowScreen(InGameFlowTask* flow);

// Controller watch and pause menu.
void OverlayPauseState(InGameFlowTask* flow, ControllerWatchRecord* record);
uint32_t AllFlowActorsAutomatic(InGameFlowTask* flow);
int32_t FirstActiveRootSlot();
uint32_t ControllerWatchOk(const ControllerWatchRecord* record);
int32_t PauseControllerFor(InGameFlowTask* flow, uint32_t i);
void MapPadIndex(InGameFlowTask* flow, int32_t c, int32_t* groupFlag, int32_t* localIndex);
void CheckPauseButton(InGameFlowTask* flow);
uint32_t CheckControllerLoss(InGameFlowTask* flow);
uint32_t OpenFlowOverlay(InGameFlowTask* flow, int32_t c, int32_t groupFlag, int32_t localIndex);
void OpenPauseMenu(InGameFlowTask* flow, int32_t c, int32_t groupFlag, int32_t localIndex, int32_t reference);
void StepPauseMenu(InGameFlowTask* flow);
void ClearHumanPadTasks(InGameFlowTask* flow);
void ForwardToPauseMenu(InGameFlowTask* flow);

// System notifications and the interrupt overlay.
void CloseFlowListener();
uint32_t PumpFlowNotifications(InGameFlowTask* flow);
// Takes the system-interface notices the listener queued while the flow
// did not pump them (outside a fight: the front end's and the title's
// message boxes open and close the console's interface too), so a reset
// flow hears only what comes after it. Returns how many were dropped.
uint32_t DropQueuedSystemUiNotices();
uint32_t OpenInterruptOverlay(InGameFlowTask* flow, int32_t kind, uint32_t argument);
void StepInterruptOverlay(InGameFlowTask* flow);
void CloseFlowOverlay(InGameFlowTask* flow);
void DeleteInterruptOverlay(InGameFlowTask* flow);
void RunSelfClosingOverlay(InGameFlowTask* flow);
void DrawInterruptOverlay(InGameFlowTask* flow);

// HUD.
void UpdateTimerDisplay(InGameFlowTask* flow);
void HideFlowPanels(InGameFlowTask* flow, uint32_t hide);

// Actor list and panels.
void BuildFlowActorList(InGameFlowTask* flow, Actor* const* actors, int32_t count);
void ReadSideFlags(InGameFlowTask* flow);
uint32_t PanelMatchesActor(InGameFlowTask* flow, FighterGaugePanel* panel, Actor* actor);
FighterGaugePanel* FindFighterPanel(InGameFlowTask* flow, Actor* actor);
void QueueFighterNotice(const Actor* actor, int32_t key, int32_t amount);
void FeedFighterPanel(Actor* actor);
void FlowObjectListStep();
void ResetFlowOverlay(InGameFlowTask* flow);

// Reads of the game root and statics the flow shares between its parts.
// The root part's second word (the local-only word) and first word.
uint32_t FlowLocalOnlyWord();
uint32_t FlowRootPartFirstWord();
SlotData* FlowRootSlot(int32_t index);
int32_t FlowLocalParticipant();
uint32_t FlowPresenceWord(int32_t index);
uint32_t FlowGroupWord(int32_t index);
uint32_t FlowNextSequenceCode();
