// The title screen of the start-up sequence (`TitleServiceScreen`): it
// resets the system services and shows a pending system message (state 0),
// fades in and waits for the game manager's root (state 1), runs the title
// service driver (state 2: the press on any controller, a signed-in profile
// for that controller, the title-storage download, the flow requests and
// the service frame update) and fades out into the game (state 3). It is a
// step of the boot's table: its owner deletes it once its state is 5.
#pragma once

#include <cstdint>

#include "engine/core/handlers.h"
#include "runtime/xapi/xui.h"
#include "screens/float_param.h"
#include "screens/flow_request/system_flow_steps.h"
#include "screens/manager/system_flow_controller.h"
#include "screens/service_request.h"
#include "screens/services/service_data.h"
#include "ui/input/named_param_block.h"

// The screen's pad input: every controller, read once per frame.
class TitleServiceInput final : public NamedParamBlock {
 public:
  TitleServiceInput();
  void ListenerFrame() override;
};

// The screen's draw part: a job handler whose run is the screen's draw.
class TitleServiceDrawPart : public JobHandler {
 public:
  explicit TitleServiceDrawPart(HandlerGroup group) : JobHandler(group, 1, 1) {}
  void Run() final { DrawRun(); }
  virtual void DrawRun() {}
};

// The screen's start-up (`startupStep`, state 0) and its leave
// (`leaveStep`, while closing).
enum class TitleStartupStep : int32_t {
  kResetServices = 0,  // once the hub's task has ended: the services reset
  kAwaitRoot = 1,      // until the game manager's root runs
  kAwaitDisplay = 2,   // until the display entry and the records service are ready
  kAwaitSettings = 3,  // until the settings reader has ended
  kShowMessage = 4,    // a pending system message as a message box
  kAwaitMessage = 5,   // until the box has closed: the screen enters
};
enum class TitleLeaveStep : int32_t {
  kAwaitFade = 0,  // until the fade-out has ended
  kSettleA = 1,    // two frames for the last draw
  kSettleB = 2,
  kCountFrames = 3,  // the counted frames, then the finish
};
// The title service driver's step machines, one word each on the screen.
// The driver (`driverState`): which of its eight steps runs this frame.
enum class TitleDriverStep : int32_t {
  kPrepare = 0,     // the first flow request, on activation
  kReturn = 1,      // on to the press wait once the match preparation is over
  kPressWait = 2,   // a press on any controller
  kPressDelay = 3,  // the press cue's frames
  kProfile = 4,     // a signed-in profile for the controller pressed
  kTaskCheck = 5,   // the title-storage download
  kEnterGame = 6,   // the second flow request and the content check
  kService = 7,     // the service frame update (`serviceStep`)
};
// `prepareStep`, within kPrepare.
enum class TitlePrepareStep : int32_t {
  kNone = 0,
  kMakeRequest = 1,      // a fresh flow request step
  kAwaitRequest = 2,     // until it has closed
  kAwaitPairedHost = 3,  // the preparation had finished: until the paired host is ready
  kFinish = 4,           // on to kReturn
};
// `profileStep`, within kProfile.
enum class TitleProfileStep : int32_t {
  kNone = 0,
  kCheckSignedIn = 1,   // a signed-in profile goes on to the download
  kShowSignIn = 2,      // the sign-in screen
  kAwaitSignIn = 3,     // until it has closed
  kShowNoProfile = 4,   // the "no profile" notice
  kAwaitNoProfile = 5,  // until it has gone: back to the press wait
  kDone = 6,
};
// `taskStep`, within kTaskCheck.
enum class TitleTaskStep : int32_t {
  kNone = 0,
  kBeginDownload = 1,  // after the countdown
  kAwaitDownload = 2,
  kDone = 3,  // on to kEnterGame
};
// `enterStep`, within kEnterGame.
enum class TitleEnterStep : int32_t {
  kNone = 0,
  kMakeRequest = 1,          // after the countdown, unless the service check is done
  kAwaitRequest = 2,         // until the flow request step has closed
  kCheckContent = 3,         // rejected content gets a notice
  kAwaitRejectedNotice = 4,  // until it has gone
  kFinish = 5,               // the table's slot items, on to kService
};
// `serviceStep`, within kService (the numbers are the step's own codes).
enum class TitleServiceStep : int32_t {
  kNone = 0,
  kStartCheck = 1,         // after the countdown: the system flow controller's check
  kAwaitCheck = 2,         // until its flow has settled
  kCheckResult = 3,        // a failed check turns the system services off
  kAwaitPhaseStart = 6,    // the service phase handler's flow phase, once finished
  kAwaitPhaseEnd = 7,      // until that phase has finished
  kCheckRejected = 10,     // rejected content of a player not yet checked
  kRejectedPause = 11,     // one frame
  kRejectedOutcome = 12,   // a checked player goes on, others keep their records
  kKeepRecords = 13,       // a failed check keeps the records as they are
  kAwaitRecords = 14,      // until the records service has gone
  kReadyNotice = 19,       // the "ready" notice when the hub has entries
  kAwaitReadyNotice = 20,  // until it has gone
  kLeave = 21,             // the controller deleted: leave to the game
};

class TitleServiceScreen final : public StateObject, public TitleServiceDrawPart {
 public:
  // The bases (frame group 14, draw group 48), the fade, the input block,
  // the animation table and every word as the title needs them; last, a
  // scan the hub holds ready is ended.
  TitleServiceScreen();
  // DestroyTitleServiceScreen: the owned flow controller and flow request
  // step go first; an open message box is cancelled so that the system
  // never writes into a freed screen.
  ~TitleServiceScreen() override;

  void OnIdleState() override;              // TitleServiceStartup
  void OnOpeningState() override;           // TitleServiceIdle
  void OnActiveState() override;            // TitleServiceUpdate
  void OnClosingConfirmedState() override;  // TitleServiceLeaveWait
  // The second leave's state fades out and finishes as the first does.
  void OnClosingDismissedState() override;  // TitleServiceLeaveWait
  // The draw job: TitleServiceRender.
  void DrawRun() override;

  FloatParam fade;
  // The screen's phase: none before the reset, reset, entering (fading in),
  // active, leaving (fading out).
  enum : int32_t { kPhaseNone = 0, kPhaseEntering = 1, kPhaseLeaving = 2, kPhaseActive = 3, kPhaseReset = 4 };
  std::atomic<int32_t> phase{kPhaseNone};
  TitleServiceInput inputBlock;
  TitleStartupStep startupStep = TitleStartupStep::kResetServices;
  TitleLeaveStep leaveStep = TitleLeaveStep::kAwaitFade;
  int32_t leaveCount = 0;
  // 1 when the previous driver pass ended in the press wait.
  std::atomic<int32_t> pressArmed{0};
  int32_t pressedPad = -1;
  ParamTable animTable;
  int32_t countdown = 0;
  // The message box: its button list, texts, result and overlapped record.
  const WCHAR* boxButtons[1] = {};
  WCHAR boxButtonText[title_service_data::kBoxTextUnits] = {};
  WCHAR boxTitleText[title_service_data::kBoxTextUnits] = {};
  WCHAR boxMessageText[title_service_data::kBoxMessageUnits] = {};
  MESSAGEBOX_RESULT boxResult{};
  OVERLAPPED boxOverlapped{};
  TitleDriverStep driverState = TitleDriverStep::kPressWait;
  TitleServiceStep serviceStep = TitleServiceStep::kNone;
  SystemFlowController* flowController = nullptr;
  TitleProfileStep profileStep = TitleProfileStep::kNone;
  TitleTaskStep taskStep = TitleTaskStep::kNone;
  TitlePrepareStep prepareStep = TitlePrepareStep::kNone;
  TitleEnterStep enterStep = TitleEnterStep::kNone;
  FlowRequestStep* flowRequestStep = nullptr;
  // Driver passes in a row that began and ended in the press wait with no
  // press: at the attract time the screen takes its second leave.
  int32_t idleFrames = 0;
};

// The step-table creator: the game statics made ready first, then the
// screen on the last heap, allocated from the top; the thread's mode and
// heap are restored. Null when the allocation fails.
TitleServiceScreen* CreateTitleServiceScreen();

// The state handlers and the screen's operations (slot 4 enter, slot 5
// activate, slot 6 leave to the game, slot 8 finish, the second leave).
void TitleServiceStartup(TitleServiceScreen* screen);
void TitleServiceReset(TitleServiceScreen* screen);
void TitleServiceBegin(TitleServiceScreen* screen);
void TitleServiceEnter(TitleServiceScreen* screen);
void TitleServiceActivate(TitleServiceScreen* screen);
void TitleServiceIdle(TitleServiceScreen* screen);
void TitleServiceLeaveToGame(TitleServiceScreen* screen);
void TitleServiceLeave(TitleServiceScreen* screen);
void TitleServiceLeaveWait(TitleServiceScreen* screen);
void TitleServiceFinish(TitleServiceScreen* screen);
void TitleServiceRender(TitleServiceScreen* screen);
void TitleServiceDraw(TitleServiceScreen* screen, int32_t value);

// The per-frame driver of state 2 and its steps. A press wait that runs
// the attract time without a press ends in the second leave (outcome 0:
// the title's table then starts a match nobody chose).
void TitleServiceUpdate(TitleServiceScreen* screen);
void ServiceStepPrepare(TitleServiceScreen* screen);
void ServiceStepReturn(TitleServiceScreen* screen);
void ServiceStepPress(TitleServiceScreen* screen);
void ServiceStepPressDelay(TitleServiceScreen* screen);
void ServiceStepProfile(TitleServiceScreen* screen);
void ServiceStepTaskCheck(TitleServiceScreen* screen);
void ServiceStepEnterGame(TitleServiceScreen* screen);
void ServiceFrameUpdate(TitleServiceScreen* screen);

// Shows a pending system message as a one-button message box: 1 when
// nothing is pending or the box was opened (the request is then taken), 0
// when the system could not open it now (the request stays pending).
uint32_t ShowServiceMessageBox(TitleServiceScreen* screen);
