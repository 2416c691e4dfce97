// The in-game flow as the match reaches it. The flow (its fight HUD, pause
// menu, overlays and end-of-match screens) sits above the match and match
// control, so the match-flow steps, the bout control, the camera, the
// engagement task and the match session ask it through this port. The
// flow's side installs it (the boot's screen seams; tests install it or a
// fake); until then the match runs as with no flow: Current() is null, every
// operation does nothing and every query answers what a missing flow would.
#pragma once

#include <cstdint>

class Actor;
class ActorInfoPlate;  // the flow's fighter display: opaque to the match
class InGameFlowTask;  // the flow's object: opaque to the match

class InGameFlowPort {
 public:
  virtual ~InGameFlowPort() = default;

  // The running flow (`InGameFlowHolder`), null while there is none.
  virtual InGameFlowTask* Current() { return nullptr; }

  // Reads and writes of the flow's words.
  virtual int32_t StateCode(const InGameFlowTask*) { return 0; }
  // `resultWords`: results 3, 4 and 5 (index 0 to 2).
  virtual uint32_t ResultWord(const InGameFlowTask*, int32_t) { return 0; }
  virtual uint32_t BusyWord(const InGameFlowTask*) { return 0; }
  virtual bool HasInterruptOverlay(const InGameFlowTask*) { return false; }
  virtual void HoldWords(const InGameFlowTask*, uint32_t* a, uint32_t* b) { *a = *b = 0; }
  virtual void SetHoldWords(InGameFlowTask*, uint32_t, uint32_t) {}
  virtual void ClearHudFlag(InGameFlowTask*) {}
  // The flow's operation 3.
  virtual void FlowRefreshHook(InGameFlowTask*) {}
  // The notices the match session gives the flow when it holds the match
  // (`InGameFlowNotifyA`, `InGameFlowNotifyB`).
  virtual void NotifyHold(InGameFlowTask*) {}

  // The flow's operations.
  virtual void SetInGameFlowActive(InGameFlowTask*, uint32_t) {}
  virtual void SetFlowDrawEnabled(InGameFlowTask*, uint32_t) {}
  virtual void ResetFlowOverlay(InGameFlowTask*) {}
  virtual void CloseFlowScreens(InGameFlowTask*) {}
  virtual void CloseFlowScreen(InGameFlowTask*) {}
  virtual void CloseFlowSidePanels(InGameFlowTask*) {}
  virtual void SwitchToWinnerScreen(InGameFlowTask*) {}
  virtual void SwitchToJudgingScreen(InGameFlowTask*) {}
  virtual void SwitchToInterimScreen(InGameFlowTask*) {}
  virtual void SwitchToResultsScreen(InGameFlowTask*) {}
  virtual void ForwardToResultScreen(InGameFlowTask*) {}
  virtual void ResetFlowTimers(InGameFlowTask*, uint32_t) {}
  virtual void OpenFlowPanel(InGameFlowTask*) {}
  virtual void CloseFlowPanel(InGameFlowTask*) {}
  // 1 when the flow has no child screen (or it is ready).
  virtual uint32_t ScreenHasChildA(InGameFlowTask*) { return 1; }
  virtual void DeleteChildA(InGameFlowTask*) {}
  virtual void SetScreenClearedWord(InGameFlowTask*, uint32_t) {}
  virtual uint32_t OpenInterruptOverlay(InGameFlowTask*, int32_t, uint32_t) { return 0; }
  virtual void CloseFlowOverlay(InGameFlowTask*) {}
  virtual void RunSelfClosingOverlay(InGameFlowTask*) {}
  // The break's screen: opened, then done once shown.
  virtual void OpenBreakScreen(InGameFlowTask*) {}
  virtual uint32_t IsFlowScreenDone(InGameFlowTask*) { return 1; }

  // Operations on the flow's panels and screen requests, called whether or
  // not a flow runs.
  virtual void QueueFighterNotice(const Actor*, int32_t, int32_t) {}
  virtual void FlowObjectListStep() {}
  // Non-zero once the round's text step has finished: with no flow, at once.
  virtual uint32_t FlowScreenText() { return 1; }
  virtual void ScreenVisibilityStep(int32_t, uint32_t) {}
  virtual void ShowRoundCaption(int32_t, uint32_t) {}
  // The count over a downed fighter: shown (0 < n <= 20), finished at 5,
  // 10 or 20, hidden (0 < n < 20).
  virtual void CountShow(int32_t) {}
  virtual void CountFinish(int32_t) {}
  virtual void CountClear(int32_t) {}
  // 1 once the current screen animation has played (none: 1).
  virtual uint32_t IsFlowScreenAnimDone() { return 1; }
  // The fight-end notice; 1 once it is done (none: at once).
  virtual uint32_t ShowFightEndNotice() { return 1; }

  // The match introduction's display of each fighter (its info plate): made
  // on the current heap (none: null), shown, hidden, its drawing stopped and
  // deleted (bit 0 of flags frees it).
  virtual ActorInfoPlate* MakeIntroDisplay(Actor*, int32_t) { return nullptr; }
  virtual void IntroDisplayOn(ActorInfoPlate*) {}
  virtual void IntroDisplayOff(ActorInfoPlate*) {}
  virtual void StopIntroDisplay(ActorInfoPlate*) {}
  virtual void DeleteIntroDisplay(ActorInfoPlate*, uint32_t) {}
};

// The installed port, or the one with no flow.
InGameFlowPort& InGameFlow();
// Installs the flow's port (null: back to no flow).
void SetInGameFlowPort(InGameFlowPort* port);
bool InGameFlowPortInstalled();
