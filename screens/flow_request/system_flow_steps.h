// Two step objects that put the system flows into the game's flow of steps:
// SystemFlowStep starts its flow controller's system-flow check once the
// game manager's root has settled (asking the paired handler host to get
// ready first), and FlowRequestStep issues one flow request, chosen by its
// mode, and finishes when the request has completed. Both are state
// objects; their owner deletes them once they reach state 5.
#pragma once

#include <cstdint>

#include "screens/float_param.h"
#include "screens/flow_request/flow_request_task.h"
#include "screens/manager/system_flow_controller.h"

// 1 when the start-up service flow found, at its construction, that the
// launch data made it unnecessary; else 0. The sequence switches read it.
extern int32_t StartupSkipFlag;

inline constexpr HandlerGroup kSystemFlowStepGroup = 14;
inline constexpr HandlerGroup kFlowRequestStepGroup = 0;

class SystemFlowStep final : public StateObject {
 public:
  // The game manager's root is made (mode 0) unless it has settled.
  SystemFlowStep();
  ~SystemFlowStep() override = default;
  void OnIdleState() override;    // SystemFlowStepStart
  void OnActiveState() override;  // SystemFlowStepFinish

  // The completion sub-state: 0 waits for the controller, 3 finishes.
  int32_t plainWord = 0;
  // 1 once the step has ended.
  int32_t finished = 0;
  SystemFlowController controller;
};

class FlowRequestStep final : public StateObject {
 public:
  // Also sets the game root's gated word.
  explicit FlowRequestStep(int32_t mode);
  ~FlowRequestStep() override = default;
  void OnIdleState() override;    // FlowRequestStepIssue
  void OnActiveState() override;  // FlowRequestStepPoll

  FlowRequestTask requester;
  int32_t mode;
};

// The steps' creators, entries of the boot's step table: heap 0 is selected
// for the calling thread and left selected; null when the allocation fails.
SystemFlowStep* CreateSystemFlowStep();
// Mode 0.
FlowRequestStep* CreateFlowRequestStep();

// The game manager's root exists, is in phase 3 and, when its second phase
// runs, that is in phase 3 too.
uint32_t IsHmclRootSettled();

void SystemFlowStepStart(SystemFlowStep* step);
void SystemFlowStepFinish(SystemFlowStep* step);
void FlowRequestStepIssue(FlowRequestStep* step);
void FlowRequestStepPoll(FlowRequestStep* step);
