// Least form of the 'HMCl' task's three state objects (the state machine,
// the caption target set and the mode panel) as the game manager's facade
// drives them: the state-change protocol (current and settled state ids, the
// request argument, the show/hide phases) and the operations the facade and
// the task's frame run call. Their tables, texts, fades and drawing are not
// built yet; each settles in its own frame run.
#pragma once

#include <cstdint>

#include "flow/manager/handler_parts.h"
#include "flow/manager/states/hmcl_state_table.h"

class HmclStateBase : public ManagerFramePart, public ManagerJobPart {
 public:
  HmclStateBase(HandlerGroup frameGroup, HandlerGroup jobGroup);
  ~HmclStateBase() override;

  // Operation 2 (state id): the first change and changes during a transition.
  virtual void EnterState(int32_t stateId);
  // Operation 4 (flag): 1 when the change returns to the settled state or is
  // the first, 0 otherwise.
  virtual void ChangeNotice(int32_t flag);
  // Operation 7: transition bookkeeping (the task's visits forward it).
  virtual void VisitTransition();
  // Operation 11: show (non-zero) or hide (0).
  virtual void Activity(int32_t show);
  // Operation 12: the availability test.
  virtual uint32_t Available();
  // Operation 14: the current state id.
  virtual int32_t CurrentStateId();

  int32_t settledState = 0;
  int32_t currentState = 0;
  int32_t phase = 0;  // 0 none, 1 opening, 2 closing
  int32_t requestArgument = 0;
  int32_t requestPending = 0;
  int32_t shown = 0;     // the last show flag
  uint32_t visits = 0;   // operation 7 calls
  uint32_t notices = 0;  // operation 4 calls
  int32_t lastNotice = -1;
  uint32_t entries = 0;  // operation 2 calls
};

// The state-change protocol: equal ids only (settled, current, first change).
void ChangeTaskState(HmclStateBase* object, int32_t newState);
// ChangeTaskState, then settled := current.
void ChangeTaskStateAndSettle(HmclStateBase* object, int32_t newState);
inline void SettleTaskState(HmclStateBase* object, int32_t newState) {
  ChangeTaskStateAndSettle(object, newState);
}

class HmclStateMachine final : public HmclStateBase {
 public:
  HmclStateMachine(HandlerGroup frameGroup, HandlerGroup jobGroup);
  ~HmclStateMachine() override;
  // The apply run: bookkeeping, then settled := current.
  void FrameRun() override;

  int32_t secondaryPhase = 0;
};

// On a settled machine: the argument stored, the request and both phases cleared.
void ArmHmclStateChange(HmclStateMachine* machine, int32_t argument);
// 1 when either phase is 1, else 2 when either is 2, else 0.
int32_t GetHmclTransitionKind(const HmclStateMachine* machine);
inline int32_t GetHmclPendingKind(const HmclStateMachine* machine) { return GetHmclTransitionKind(machine); }

// The mode panel: showing or hiding it while it is available runs a
// transition over one frame run (phase 1 or 2, then 0); asking for what it
// is already does nothing.
class HmclModePanel final : public HmclStateBase {
 public:
  HmclModePanel(HandlerGroup frameGroup, HandlerGroup jobGroup);
  ~HmclModePanel() override;
  void FrameRun() override;
  void Activity(int32_t show) override;
  uint32_t Available() override;

  uint32_t availableWord = 1;
  int32_t busyWordA = 0;
  int32_t busyWordB = 0;
  int32_t maxWidth = 0;
  int32_t panelWords[3] = {};  // the third is what GetHmclModePanelWord reads
};
using HmclModeMachine = HmclModePanel;

class HmclTargetSet final : public HmclStateBase {
 public:
  HmclTargetSet(HandlerGroup frameGroup, HandlerGroup jobGroup);
  ~HmclTargetSet() override;

  int32_t targetTextId = 0;
  const char* targetText = nullptr;
  int32_t immediate = 0;
  uint32_t hidden = 0;
  uint32_t resets = 0;
};

void SetTargetTextById(HmclTargetSet* set, int32_t textId, int32_t immediate);
void SetTargetText(HmclTargetSet* set, const char* text, int32_t immediate);
void HideTargetText(HmclTargetSet* set, int32_t immediate);
void ResetTargetSet(HmclTargetSet* set);

// The state and mode tables (flow/manager/states/hmcl_state_table.h) are
// created with the first state machine and the mode panel.
