// The menu of a match mode (`MatchMenuControl`, the in-match selection
// controller `MatchControl`): one object in the control pointer. It keeps a
// stack of menu levels over the entries of the menu record table (page
// keys, sub-keys and the history of each level), the selected and the
// confirmed entry, the parameter animations and the fade of the menu, a
// presenter that reacts to the selected id, and the load control of the
// shared banner panel. It ends itself when an exit is requested and then
// switches the top-level sequence by the match exit code.
//
// Frame phases (game thread): MenuFrameStep at the frame start,
// MenuCommitCheck after the frame groups, MenuExitCheck at the end of the
// frame (it deletes the object, so it runs last). The state part's states:
// 0 the opening (MatchControlOpenStep), 1 the wait for the animations
// (MenuStateUpdate), 2 the selection (MatchControlSelectStep), 3 the game
// manager's hand-off (ApplyMatchHmclHandoff). The job part (group 82, job
// workers) advances the fade and draws the transition.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/handlers.h"
#include "screens/float_param.h"
#include "screens/manager/handler_parts.h"
#include "screens/manager/pack_record_table.h"
#include "ui/input/named_param_block.h"

class MatchMenuControl;
class MatchMenuPresenter;
class MatchSceneHandler;

class MatchMenuStatePart : public StateObject {
 public:
  MatchMenuStatePart() : StateObject(4) {}
  // The state's handler, then the pads read for the next frame.
  void ObjectFrameRun() override;
  void OnIdleState() override;              // MatchControlOpenStep
  void OnOpeningState() override;           // MenuStateUpdate
  void OnActiveState() override;            // MatchControlSelectStep
  void OnClosingConfirmedState() override;  // ApplyMatchHmclHandoff
  // The match's end: input stops and the state goes back to 0 (the fade
  // holds its level).
  virtual void NotifyMatchEnd();
  // After a commit or a step back: the hand-off state (3).
  virtual void EnterHandoffState();
  // Once the animations have finished: the selection state (2).
  virtual void EnterListeningState();
  // Leaves the opening for the animation wait (state 1).
  void LeaveOpeningState();
  MatchMenuControl* Control();
};

class MatchMenuControl final : public FramePhaseHandler,
                               public ManagerJobPart,
                               public MatchMenuStatePart,
                               public NamedParamBlock {
 public:
  // The construction of the menu control: the parts, the layout, the
  // presenter (null when it cannot be had), the default entry, the return
  // flag; stores itself in the control pointer and ends with the reset.
  MatchMenuControl();
  // The destruction: the presenter, the menu entry table's slot, the
  // banner variant counter when this object made the banner, the control
  // pointer cleared, then the parts.
  ~MatchMenuControl() override;

  void OnFrameStart() override;        // MenuFrameStep
  void OnAfterFrameGroups() override;  // MenuCommitCheck
  void OnFrameEnd() override;          // MenuExitCheck
  void JobRun() override;              // MatchControlJobRun

  void StopListening() override;
  void StartListening() override;
  void OnInputAccepted(int32_t code) override;
  void OnInputRefused(int32_t code) override;

  // The words before the navigation.
  int32_t wordBeforeInput = 1;
  uint32_t inputFlag = 0;
  // Navigation: -1 no level open, 0 or 1 the current level.
  int32_t depth = -1;
  int32_t cursor[2] = {};       // per level: steps in its history
  int32_t entryIds[2][8] = {};  // per level: the history of sub-keys
  int32_t savedRecord[2] = {};
  int32_t selectedSubKey = 0;
  int32_t subEntryCount = 0;
  int32_t wordAfterCount = 0;
  int32_t savedSelection[2] = {};
  // -1 none; 1..100 a page; 101 closed by the close button; 1000 and above
  // a command id. Read by the job workers.
  std::atomic<int32_t> selectedId{0};
  int32_t confirmedId = 0;
  int32_t layoutWords[6];
  FloatParamArray itemAnimsA;
  FloatParamArray itemAnimsB;
  FloatParam cursorAnim;
  ParamTable menuParams;
  float leadFloat;
  // The transition's step and level (the fade step and fade level).
  std::atomic<float> stepFactor;
  std::atomic<float> transitionLevel;
  float spareFloat = 0.0f;
  // Frames the level has stayed at the floor (the job part counts them).
  std::atomic<int32_t> phase{0};
  // The controller index of the selecting player; -1 none.
  int32_t selectedSlot = -1;
  float layoutBase;
  float layoutValue;
  float layoutBaseValue;
  float layoutSpare;
  float clampHigh;
  float clampLow;
  float layoutExtra = 0.0f;
  float layoutHeight = 0.0f;
  float layoutShiftA = 0.0f;
  float layoutShiftB = 0.0f;
  // The game manager's state and mode around an open selection.
  int32_t savedHmclStateId = 0;
  int32_t closeHmclState = 0;
  int32_t openingValue = 0;
  int32_t closeHmclMode = 0;
  int32_t handOffFlag = 0;
  // Non-zero: the open button closes the list again (the first cleared
  // word); the second is cleared when a presenter mode ends.
  uint32_t toggleFlag = 0;
  uint32_t restoreWord = 0;
  uint32_t exitRequested = 0;
  // The re-arm flag: the close button and the open button act only while
  // it is set.
  uint32_t startGate = 1;
  MatchMenuPresenter* presenter = nullptr;
  MatchSceneHandler* sceneHandler = nullptr;  // not owned
  PackRecord defaultEntry;
  // The banner's load control (kIdle and kGone idle, kShown shown).
  enum class BannerStep : int32_t {
    kIdle = 0,
    kAwaitLoadToRelease = 1,  // a panel still loading: released once ready
    kAwaitRelease = 2,        // until the old panel is released, then deleted
    kEnsurePanel = 3,         // the panel made and its load started
    kAwaitReady = 4,
    kShown = 5,
    kReleasing = 6,  // an unload asked for: until released
    kGone = 7,
  };
  BannerStep bannerState = BannerStep::kIdle;
  int32_t bannerUnloadRequest = 0;
  int32_t bannerLoadRequest = 0;
  // The request hub wait: 0 none, 1 waiting, 2 done.
  int32_t promptWait = 0;
  int32_t createdBanner = 0;
  PackRecord secondRecord;
  // Set when the object is built in the match sequence with a pending
  // return selection of a command (1000 or more).
  uint32_t returnFlag = 0;
};

// The control pointer's object: CreateMatchMenuControl allocates one on the
// current heap (`CreateMatchMenuControl`), stores it (null when the allocation
// fails) and it resets itself.
void CreateMatchMenuControl();
// The deleting destructor; bit 0 frees the block.
MatchMenuControl* MatchMenuControlDelete(MatchMenuControl* control, uint32_t flags);

// The reset (`ResetMatchMenuControl`): exit cleared, navigation closed, the
// parameter rows loaded, the fade at the floor, the game manager's state
// and mode remembered, the re-arm flag set, the default entry.
void ResetMatchMenuControl(MatchMenuControl* control);
void ResetMenuExit();
// Rows 0..3 of both parameter arrays from the forward pair (A) or the
// back pair (B); the single parameter from a row.
void LoadMatchControlParamTables(MatchMenuControl* control);
void LoadMatchControlParamTablesB(MatchMenuControl* control);
void LoadMatchControlSingleParam(MatchMenuControl* control, const float row[4]);
// The rows and the single parameter from the menu's animation template.
void ResetMenuAnimations(MatchMenuControl* control, const float row[4]);
// stepFactor := the frame step times KA (closing) or KB (opening).
void StartMenuTransition(MatchMenuControl* control);
void StartMenuTransitionAlt(MatchMenuControl* control);
int32_t IsMatchFadeActive(const MatchMenuControl* control);
// 1 when phase (the floor frames) is above 2 (`IsMenuPhaseDone`).
int32_t IsMenuPhaseDone(const MatchMenuControl* control);
int32_t IsMenuTransitionRunning(const MatchMenuControl* control);
int32_t MenuExitValue(const MatchMenuControl* control);
// MatchExitCode := code; the banner's needsRefresh cleared (`SetMatchExitChoice`).
void SetMenuExitCode(int32_t code);
int32_t IsExitCodeSet();
void SwitchSequenceOnExit();
// The scene handler in the control and in its presenter (`SetMatchPhaseLink`).
void AttachSceneHandler(MatchMenuControl* control, MatchSceneHandler* handler);

// Levels (the level stack is -1..1; a push past level 1, a pop or drop
// without a level is refused and logged).
void PushMenuLevel(MatchMenuControl* control);
void PopMenuLevel(MatchMenuControl* control);
int32_t IsMenuDepthOne(const MatchMenuControl* control);
void DropBottomMenuLevel(MatchMenuControl* control);
// The first page: the stack starts again at level 0, empty.
void PushFirstMenuPage(MatchMenuControl* control);
// The return selection (`SaveMatchSelection`, `ClearSavedMatchSelection`).
void SaveReturnSelection(const MatchMenuControl* control);
void ClearReturnSelection();
// Restores a pending return selection into the control; false (the block
// cleared) when none is pending.
bool RestoreMatchSelection(MatchMenuControl* control);

// The menu record set (and its table) of the menu entry holder's slot 0
// while it is loaded, else null.
const PackRecordSet* MenuEntrySet();
const PackRecordTable* MenuEntryTable();
// The record for (group key, sequence): the table's (its fallback when
// none matches) while it is loaded and the key is not -1, else the default
// entry.
const PackRecord* LookupMenuEntry(const MatchMenuControl* control, int32_t groupKey, int32_t sequence);
int32_t LookupLinkedEntryValue(int32_t groupKey);
int32_t GetEntryValue(const MatchMenuControl* control, int32_t key, int32_t subKey);
int32_t ResolveEntryValue(const MatchMenuControl* control, int32_t key, int32_t subKey);
// The current selection's key: selectedId unless it is -1 or 1000 or more.
int32_t CurrentSelectionKey(const MatchMenuControl* control);
int32_t IsSelectionUnavailable(const MatchMenuControl* control);
int32_t CanStartMenu(const MatchMenuControl* control);
void CommitSelection(MatchMenuControl* control, int32_t withPrompts);
void GoBackLevel(MatchMenuControl* control);
void UpdateSubEntryLayout(MatchMenuControl* control);
void FitMenuLayout(MatchMenuControl* control);
void RestoreMenuAfterMode(MatchMenuControl* control);
// The page's items (`CountMatchPageItems`): item count and the clamped layout.
void CountMatchPageItems(MatchMenuControl* control);
int32_t LookupMatchItemValue(const MatchMenuControl* control, int32_t key, int32_t subIndex);
int32_t SelectMatchControllerIndex(MatchMenuControl* control);
// The prompts (1 when one was sent).
int32_t RequestEntryPrompt(MatchMenuControl* control, int32_t key, int32_t subKey);
int32_t RequestConfirmPrompt(MatchMenuControl* control, int32_t value);

// The state handlers and their tests.
void MatchControlOpenStep(MatchMenuControl* control);
bool IsMatchControlOpenRequested(const MatchMenuControl* control);
void MenuStateUpdate(MatchMenuControl* control);
void MatchControlSelectStep(MatchMenuControl* control);
void ApplyMatchHmclHandoff(MatchMenuControl* control);
// The hub wait (`PromptWaitStep`): 0 becomes 2; 1 closes a finished
// request and becomes 0; answers 0 when it is 2, else 1.
int32_t PromptWaitStep(MatchMenuControl* control);

// Frame phases and the job.
void MenuFrameStep(MatchMenuControl* control);
void MenuCommitCheck(MatchMenuControl* control);
void MenuExitCheck(MatchMenuControl* control);
void MatchControlJobRun(MatchMenuControl* control);
void DrawMatchFullScreenPass(MatchMenuControl* control);
void DrawMenuTransition(MatchMenuControl* control);

// The presenter's item (the presenter's dialog) queries of the take-down.
int32_t IsItemPastStart(const MatchMenuPresenter* presenter);
int32_t AskHeldItemClosed(const MatchMenuPresenter* presenter);
void ReleasePresenterItem(MatchMenuControl* control);
