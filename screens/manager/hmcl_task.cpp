#include "screens/manager/hmcl_task.h"

#include "engine/core/heap_object.h"
#include "screens/manager/hmcl_facade.h"
#include "screens/manager/manager_data.h"
#include "screens/manager/request_hub.h"

namespace md = manager_data;

HmclFramePart::HmclFramePart(HandlerGroup group, int32_t selector)
    : ManagerFramePart(group), NamedParamBlock(group, selector) {
  buttonBits = 0;
  modeWord = 3;
  flagWord = 1;
}

HmclFramePart::~HmclFramePart() = default;

TaskHMCl::TaskHMCl(HandlerGroup frameGroup, HandlerGroup jobGroup, int32_t paramArg, int32_t withModePanel)
    : TaskBase(md::kHmclTag, nullptr),
      ManagerFramePart(frameGroup),
      NamedParamBlock(frameGroup, paramArg),
      childList(0),
      stateMachine(frameGroup, jobGroup),
      targetSet(frameGroup, md::kTargetSetJobGroup),
      secondPart(frameGroup, paramArg),
      paramSelector(paramArg) {
  buttonBits = 0;
  modeWord = 3;
  flagWord = 0;
  // A failed allocation leaves the task without a mode panel; every user tests it.
  if (withModePanel != 0) modePanel = NewHeapObject<HmclModePanel>(frameGroup, jobGroup);
  payload = static_cast<TaskHMCl*>(this);
}

TaskHMCl::~TaskHMCl() {
  if (modePanel != nullptr) DeleteHeapObject(modePanel, 1);
  modePanel = nullptr;
}

void TaskHMCl::FrameRun() { HmclTaskFrameRun(this); }

void TaskHMCl::Visit() { HmclTaskForwardVisit(this); }

HmclModePanel* TaskHMCl::ModePanel() { return modePanel; }

TaskHMCl* DeleteTaskHMCl(TaskHMCl* task, uint32_t flags) { return DeleteHeapObject(task, flags); }

void HmclTaskForwardVisit(TaskHMCl* task) {
  if (task == nullptr) return;
  task->stateMachine.VisitTransition();
  if (task->modePanel != nullptr) task->modePanel->VisitTransition();
}

namespace {

// The pad hold of the frame: only through the facade, so it also runs after
// the task deleted itself.
void HoldPadInput() {
  if (GetHmclModeWordA() != 0) {
    PadInputHold = md::kPadInputHoldValue;
  } else if (GetHmclModeWordB() != 0) {
    const RequestHub* hub = gRequestHub;
    PadInputHold = (hub == nullptr || hub->remainingTime != 0) ? md::kPadInputHoldValue : 0;
  }
}

// Mended: the frame run asks the mode panel to show or hide on every frame,
// and a hide restarts the closing of a panel that has settled on no state,
// so a mode change waiting for that closing would never finish. The frame
// run asks the panel only for a flag it does not hold yet; the facade's
// requests reach it every time.
void AskModePanel(HmclModePanel* panel, int32_t show) {
  if (panel != nullptr && panel->shown != show) panel->Activity(show);
}

}  // namespace

void HmclTaskFrameRun(TaskHMCl* task) {
  if (task == nullptr) return;
  HmclStateMachine& machine = task->stateMachine;
  HmclModePanel* panel = task->modePanel;
  switch (task->pendingModeStep) {
    case md::kModeChangeIdle:
      if (panel != nullptr && panel->CurrentStateId() != 0) {
        if ((task->optionWord & md::kParamGateBit) == 0) {
          machine.Activity(1);
          AskModePanel(panel, 0);
        } else if (GetHmclTransitionKind(&machine) != 2) {
          machine.Activity(0);
          AskModePanel(panel, 1);
        }
      } else if (GetHmclTransitionKind(&machine) != 1) {
        machine.Activity(1);
      }
      break;
    case md::kModeChangeCountdown:
      if (--task->selfDeleteCountdown == 0) {
        // The task deletes itself: nothing of it is touched after this.
        if (TaskHMCl* self = GetHmclTask()) DeleteTaskHMCl(self, 1);
        HoldPadInput();
        return;
      }
      break;
    case md::kModeChangeWaiting:
      machine.Activity(1);
      AskModePanel(panel, 0);
      if (panel != nullptr && panel->phase != 2) {
        ChangeTaskStateAndSettle(panel, task->pendingModeId);
        task->pendingModeStep = md::kModeChangeIdle;
        task->pendingModeId = 0;
      }
      break;
    default:
      break;
  }
  HoldPadInput();
}
