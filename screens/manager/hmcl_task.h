// The game manager's task, tagged 'HMCl': it lives in the task list of the
// game manager's root and owns the state machine, the caption target set and
// (when made with it) the mode panel. Nobody keeps a pointer to it; the
// facade (hmcl_facade.h) finds it by its tag on every call.
#pragma once

#include <cstdint>

#include "engine/core/task_list.h"
#include "screens/manager/handler_parts.h"
#include "screens/manager/states/hmcl_state_base.h"
#include "ui/input/named_param_block.h"

// The task's second handler block: a frame handler with its own parameter
// block and two words.
class HmclFramePart final : public ManagerFramePart, public NamedParamBlock {
 public:
  HmclFramePart(HandlerGroup group, int32_t selector);
  // DeleteHmclFramePart's destruction: the block, then the frame handler.
  ~HmclFramePart() override;

  int32_t words[2] = {};
};

class TaskHMCl final : public TaskBase, public ManagerFramePart, public NamedParamBlock {
 public:
  // ConstructTaskHMCl (task, frameGroup, jobGroup, paramArg, withModePanel).
  TaskHMCl(HandlerGroup frameGroup, HandlerGroup jobGroup, int32_t paramArg, int32_t withModePanel);
  // TaskHMClDtor: the mode panel (deleted), the second block, the target set,
  // the state machine, the child list, the parameter block, the frame
  // handler, the task-list member.
  ~TaskHMCl() override;

  // HmclTaskFrameRun.
  void FrameRun() override;
  // HmclTaskForwardVisit: the transition visit, on the machine, then on the
  // mode panel.
  void Visit() override;
  // Operation 12: the mode panel or null.
  virtual HmclModePanel* ModePanel();

  int32_t paramGate = 0;
  TaskBase childList;
  HmclStateMachine stateMachine;
  HmclModePanel* modePanel = nullptr;
  HmclTargetSet targetSet;
  HmclFramePart secondPart;
  int32_t holdWord = 0;
  int32_t pendingModeId = 0;  // the requested mode id
  int32_t paramSelector;
  int32_t selfDeleteCountdown = -1;
  int32_t pendingModeStep = 0;  // the mode-change phase: 0 idle, 1 counting down, 2 waiting
};

// Deleting destructor (bit 0 of flags frees the task).
TaskHMCl* DeleteTaskHMCl(TaskHMCl* task, uint32_t flags);
void HmclTaskFrameRun(TaskHMCl* task);
void HmclTaskForwardVisit(TaskHMCl* task);
