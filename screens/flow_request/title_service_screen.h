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
  int32_t startupStep = 0;
  int32_t leaveStep = 0;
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
  int32_t driverState = 2;
  int32_t serviceStep = 0;
  SystemFlowController* flowController = nullptr;
  int32_t profileStep = 0;
  int32_t taskStep = 0;
  int32_t prepareStep = 0;
  int32_t enterStep = 0;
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
