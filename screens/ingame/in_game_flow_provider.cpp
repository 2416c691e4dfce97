/*
 * Connects the match to the in-game flow by implementing the port interface on the flow's fields
 * and free functions. A caller gets the flow from Current and hands that pointer back to the calls
 * that act on it; captions, counts, notices and intro displays take no flow. The one instance
 * keeps no state, so whatever lasts lives in the flow object or behind the functions called.
 */
#include "screens/ingame/in_game_flow_provider.h"

#include "match/steps/in_game_flow_port.h"
#include "screens/ingame/count_display.h"
#include "screens/ingame/in_game_flow_task.h"
#include "screens/ingame/in_game_screen.h"
#include "screens/ingame/intro_display.h"

namespace {

// The leading :: in the forwarding bodies matters: the members share their names with the free
// functions, so an unqualified call would find the member itself and recurse without end.
class FlowProvider final : public InGameFlowPort {
 public:
  // Null until CreateInGameFlowTask has stored a flow. The field accessors below dereference their
  // argument unchecked, so test the result before passing it on.
  InGameFlowTask* Current() override { return InGameFlowHolder; }

  int32_t StateCode(const InGameFlowTask* flow) override { return flow->stateCode; }
  // The index runs from 0 to 2 and is not checked: index 0 reads result 3, index 2 reads result 5.
  uint32_t ResultWord(const InGameFlowTask* flow, int32_t index) override { return flow->resultWords[index]; }
  uint32_t BusyWord(const InGameFlowTask* flow) override { return flow->busyWord; }
  bool HasInterruptOverlay(const InGameFlowTask* flow) override { return flow->interruptOverlay != nullptr; }
  void HoldWords(const InGameFlowTask* flow, uint32_t* a, uint32_t* b) override {
    *a = flow->holdWordA;
    *b = flow->holdWordB;
  }
  void SetHoldWords(InGameFlowTask* flow, uint32_t a, uint32_t b) override {
    flow->holdWordA = a;
    flow->holdWordB = b;
  }
  // Only the HUD flag changes; the step and draw switches stay as they are. The next full update
  // then picks kDrawMaskNoHud, unless a blur is running.
  void ClearHudFlag(InGameFlowTask* flow) override { flow->hudFlag = 0; }
  void FlowRefreshHook(InGameFlowTask* flow) override { flow->FlowRefreshHook(); }
  // The first call only logs. The second empties the flow's actor list and unbinds its gauge
  // panels, so both stay without fighters until they are filled again.
  void NotifyHold(InGameFlowTask* flow) override {
    InGameFlowNotifyA(flow);
    InGameFlowNotifyB(flow);
  }

  void SetInGameFlowActive(InGameFlowTask* flow, uint32_t value) override {
    ::SetInGameFlowActive(flow, value);
  }
  void SetFlowDrawEnabled(InGameFlowTask* flow, uint32_t value) override {
    ::SetFlowDrawEnabled(flow, value);
  }
  void ResetFlowOverlay(InGameFlowTask* flow) override { ::ResetFlowOverlay(flow); }
  void CloseFlowScreens(InGameFlowTask* flow) override { ::CloseFlowScreens(flow); }
  void CloseFlowScreen(InGameFlowTask* flow) override { ::CloseFlowScreen(flow); }
  void CloseFlowSidePanels(InGameFlowTask* flow) override { ::CloseFlowSidePanels(flow); }
  void SwitchToWinnerScreen(InGameFlowTask* flow) override { ::SwitchToWinnerScreen(flow); }
  void SwitchToJudgingScreen(InGameFlowTask* flow) override { ::SwitchToJudgingScreen(flow); }
  void SwitchToInterimScreen(InGameFlowTask* flow) override { ::SwitchToInterimScreen(flow); }
  void SwitchToResultsScreen(InGameFlowTask* flow) override { ::SwitchToResultsScreen(flow); }
  void ForwardToResultScreen(InGameFlowTask* flow) override { ::ForwardToResultScreen(flow); }
  void ResetFlowTimers(InGameFlowTask* flow, uint32_t value) override { ::ResetFlowTimers(flow, value); }
  void OpenFlowPanel(InGameFlowTask* flow) override { ::OpenFlowPanel(flow); }
  void CloseFlowPanel(InGameFlowTask* flow) override { ::CloseFlowPanel(flow); }
  uint32_t ScreenHasChildA(InGameFlowTask* flow) override { return ::ScreenHasChildA(flow); }
  void DeleteChildA(InGameFlowTask* flow) override { ::DeleteChildA(flow); }
  void SetScreenClearedWord(InGameFlowTask* flow, uint32_t value) override {
    ::SetScreenClearedWord(flow, value);
  }
  uint32_t OpenInterruptOverlay(InGameFlowTask* flow, int32_t kind, uint32_t argument) override {
    return ::OpenInterruptOverlay(flow, kind, argument);
  }
  void CloseFlowOverlay(InGameFlowTask* flow) override { ::CloseFlowOverlay(flow); }
  void RunSelfClosingOverlay(InGameFlowTask* flow) override { ::RunSelfClosingOverlay(flow); }
  void OpenBreakScreen(InGameFlowTask* flow) override { ::OpenBreakScreen(flow); }
  uint32_t IsFlowScreenDone(InGameFlowTask* flow) override { return ::IsFlowScreenDone(flow); }

  void QueueFighterNotice(const Actor* actor, int32_t key, int32_t amount) override {
    ::QueueFighterNotice(actor, key, amount);
  }
  void FlowObjectListStep() override { ::FlowObjectListStep(); }
  uint32_t FlowScreenText() override { return ::FlowScreenText(); }
  void ScreenVisibilityStep(int32_t roundIndex, uint32_t value) override {
    ::ScreenVisibilityStep(roundIndex, value);
  }
  void ShowRoundCaption(int32_t roundIndex, uint32_t word) override { ::ShowRoundCaption(roundIndex, word); }
  void CountShow(int32_t n) override { ::CountShow(n); }
  void CountFinish(int32_t n) override { ::CountFinish(n); }
  void CountClear(int32_t n) override { ::CountClear(n); }
  uint32_t IsFlowScreenAnimDone() override { return ::IsFlowScreenAnimDone(); }
  uint32_t ShowFightEndNotice() override { return ::ShowFightEndNotice(); }

  ActorInfoPlate* MakeIntroDisplay(Actor* actor, int32_t index) override {
    return ::MakeIntroDisplay(actor, index);
  }
  void IntroDisplayOn(ActorInfoPlate* display) override { ::IntroDisplayOn(display); }
  void IntroDisplayOff(ActorInfoPlate* display) override { ::IntroDisplayOff(display); }
  // Switches the display's job handler off without deleting it; DeleteIntroDisplay is the separate
  // step for that. A null display is accepted here.
  void StopIntroDisplay(ActorInfoPlate* display) override {
    if (display != nullptr) static_cast<JobHandler*>(display)->enabled.store(0);
  }
  void DeleteIntroDisplay(ActorInfoPlate* display, uint32_t flags) override {
    ::DeleteIntroDisplay(display, flags);
  }
};

FlowProvider gFlowProvider;

}  // namespace

// Hands out the same static object on each call, so the pointer can be kept and must not be
// deleted.
InGameFlowPort* InGameFlowProvider() { return &gFlowProvider; }
