// The presenter of the match menu (`MatchMenuPresenter`, `MatchMenuPresenter`):
// owned by the menu control, it runs the step of its current mode and then
// watches the control's selectedId; when the id changes it picks a mode
// from the id (a confirmation before a fight, a records screen, the item
// flags' reset, the quit prompt, ...) and restarts that mode's steps.
// Modes 2, 4 and 5 and the alternative phase run the held dialog (the
// operation object a mode's screen places in `dialog`): they wait for it,
// read its answers, store the record block's values and restart the
// scene's placement.
#pragma once

#include <cstdint>

class MatchMenuControl;
class MatchSceneHandler;

// The dialog a presenter mode waits for (`MenuDialog`): the screen code
// places it; the presenter deletes it through its deleting destructor.
class MenuDialog {
 public:
  virtual ~MenuDialog() = default;
  virtual void HeldOpStart() {}
  // Non-zero once finished.
  virtual int32_t HeldOpIsFinished() { return 1; }
  virtual int32_t HeldOpSucceeded() { return 1; }
  virtual int32_t HeldOpRetry() { return 0; }
  // The take-down's close: BeginClose starts it, IsClosed answers once done.
  virtual void BeginClose() {}
  virtual int32_t IsClosed() { return 1; }
  // The first and the second answer (the dialog's done test is
  // HeldOpIsFinished).
  virtual int32_t FirstAnswer() { return 0; }
  virtual int32_t SecondAnswer() { return 0; }
  // Idle, running, then a settled state (3, 4 and 5 are the ending ones).
  enum : int32_t { kIdle = 0, kRunning = 1 };
  int32_t state = kIdle;
};

class MatchMenuPresenter {
 public:
  MatchMenuPresenter();
  // Deletes the dialog and the sub-dialog; the scratch record block is
  // destroyed when it exists.
  virtual ~MatchMenuPresenter();

  MenuDialog* dialog = nullptr;  // owned
  int32_t lastSelectedId = 0;
  int32_t unusedWord = 0;
  int32_t delayFrames = 0;
  int32_t clearedWord = 0;
  MenuDialog* subDialog = nullptr;  // owned; its done test is HeldOpIsFinished
  MatchSceneHandler* sceneHandler = nullptr;
  int32_t words[3] = {};
  int32_t unusedMarkA = -1;
  int32_t values[2] = {};
  int32_t unusedMarkB = -1;
  // 0 the modes, 1 the alternative phase, other values nothing.
  int32_t presenterPhase = 0;
  int32_t altPhaseStep = 0;  // the kAlt* steps
  // The modes a selected id starts: the records screen before a fight and
  // its record operation, a menu screen's dialogs, the close and store
  // operations, the item flags' reset and the leave prompt.
  enum : int32_t {
    kModeIdle = 0,
    kModeRecordScreen = 1,
    kModeRecordOperation = 2,
    kModeMenuScreen = 3,
    kModeCloseOperation = 4,
    kModeStoreValues = 5,
    kModeItemFlagReset = 6,
    kModeLeavePrompt = 7,
  };
  int32_t mode = kModeIdle;
  // Each mode's steps, and the alternative phase's.
  enum : int32_t {  // mode 1, the records screen
    kRecordStart = 0,
    kRecordDelay = 1,  // three frames
    kRecordSkipDelay = 2,
    kRecordOpenScreen = 3,
    kRecordAwaitScene = 4,
    kRecordAwaitAnswer = 5,
    kRecordConfirmed = 6,  // on to mode 2
    kRecordDeclined = 7,
    kRecordDone = 8,
  };
  enum : int32_t {              // mode 2, the record operation
    kOperationAwaitScreen = 0,  // until the screen that runs it begins it
    kOperationBegin = 1,
    kOperationAwaitResult = 2,
    kOperationRepeat = 4,
    kOperationDone = 5,
  };
  enum : int32_t {  // mode 3, a menu screen's dialogs
    kScreenStart = 0,
    kScreenAwaitDialogs = 1,  // until the screen places them
    kScreenAwaitDialog = 2,
    kScreenAwaitSubDialog = 3,
    kScreenAwaitScene = 4,
    kScreenDone = 5,
  };
  enum : int32_t {  // mode 4, the close operation
    kCloseStart = 0,
    kCloseBegin = 1,
    kCloseAwaitDialog = 2,
    kCloseAwaitScene = 3,
    kCloseDone = 4,
  };
  enum : int32_t {  // mode 5, the two record operations whose values are stored
    kStoreStart = 0,
    kStoreAwaitFirst = 1,
    kStoreFirstAnswer = 2,
    kStoreAwaitSecond = 3,
    kStoreSecondAnswer = 4,
    kStorePlace = 5,
    kStoreAwaitScene = 6,
    kStoreClose = 7,
    kStoreDone = 8,
  };
  enum : int32_t {  // mode 6, the item flags' reset
    kResetStart = 0,
    kResetAwaitMenu = 1,
    kResetAwaitAnswer = 2,
    kResetAwaitScene = 3,
    kResetDone = 4,
  };
  enum : int32_t {  // mode 7, the leave prompt
    kLeaveAwaitMenu = 0,
    kLeaveAsk = 1,
    kLeaveAwaitAnswer = 2,
    kLeaveDone = 3,
  };
  enum : int32_t { kAltStart = 0, kAltAwaitDialog = 1, kAltAwaitFinish = 2 };
  int32_t modeOneStep = kRecordStart;
  int32_t modeTwoStep = kOperationAwaitScreen;
  int32_t dialogWord = 0;
  int32_t modeThreeStep = kScreenStart;
  int32_t modeFourStep = kCloseStart;
  int32_t modeFiveStep = kStoreStart;
  int32_t modeSixStep = kResetStart;
  int32_t modeSevenStep = kLeaveAwaitMenu;
  // The flow's values of the stored records (A1..A3, B1..B3), its pending
  // notify flag and retry flag.
  int32_t storedA[3] = {0, 0, -1};
  int32_t storedB[3] = {0, 0, -1};
  int32_t pendingNotify = 0;
  int32_t retryFlag = 0;
  int32_t repeatFlag = 0;
};

void PresenterFrameUpdate(MatchMenuPresenter* presenter);
void RunPresenterMode(MatchMenuPresenter* presenter);
void WatchSelection(MatchMenuPresenter* presenter);
void ModeOneStep(MatchMenuPresenter* presenter);
void ModeThreeStep(MatchMenuPresenter* presenter);
void ModeSixStep(MatchMenuPresenter* presenter);
void ModeSevenStep(MatchMenuPresenter* presenter);
// Mode 2 (`PresenterModeTwoStep`), mode 4 (`PresenterModeFourStep`), mode 5
// (`PresenterModeFiveStep`) and the alternative phase (`PresenterAltStep`).
void PresenterModeTwoStep(MatchMenuPresenter* presenter);
void PresenterModeFourStep(MatchMenuPresenter* presenter);
void PresenterModeFiveStep(MatchMenuPresenter* presenter);
void PresenterAltStep(MatchMenuPresenter* presenter);
// With a dialog: 1 when its state word is neither 0 nor 1; 1 without one.
int32_t IsHeldOperationSettled(const MatchMenuPresenter* presenter);
// With a dialog: its finished answer; 1 without one.
int32_t IsHeldOperationFinished(const MatchMenuPresenter* presenter);
// The banner animation for a selected id (`SelectOverlayVariantForCode`).
void SelectBannerAnimForId(MatchMenuPresenter* presenter, int32_t id);

void CreateScratchRecordBlock();
void DestroyScratchRecordBlock();
