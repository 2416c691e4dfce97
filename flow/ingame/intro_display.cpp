/*
 * Creates and switches the intro display, and keeps three global records of what the flow asked to
 * show: the round caption, the break screen and the fight-end notice. The show and close calls
 * only write state and counters there. The calls that report whether something is done answer 1 at
 * once, so a flow polling them goes on without waiting.
 */
#include "flow/ingame/intro_display.h"

#include "engine/core/heap_object.h"
#include "engine/game_root.h"
#include "flow/ingame/flow_data.h"
#include "flow/ingame/in_game_flow_task.h"
#include "match/fighter/forwarders.h"

RoundCaptionRecord gRoundCaption;
BreakScreenRecord gBreakScreen;
FightEndNoticeRecord gFightEndNotice;

namespace {
constexpr int32_t kFinalRoundCaption = 10;
constexpr uint32_t kRoundCaptionSound = 60133;
}  // namespace

IntroDisplay::IntroDisplay(Actor* owner, int32_t slot)
    : FrameHandler(kIntroDisplayFrameGroup), JobHandler(kIntroDisplayJobGroup), actor(owner), index(slot) {}

IntroDisplay* MakeIntroDisplay(Actor* actor, int32_t index) {
  return NewHeapObject<IntroDisplay>(actor, index);
}

void IntroDisplayOn(IntroDisplay* display) {
  if (display != nullptr) display->presentation = 1;
}

void IntroDisplayOff(IntroDisplay* display) {
  if (display != nullptr) display->presentation = 2;
}

void DeleteIntroDisplay(IntroDisplay* display, uint32_t flags) {
  // The display has two handler bases, and the delete goes through its FrameHandler part.
  DeleteHeapObject(static_cast<FrameHandler*>(display), flags);
}

uint32_t IsFlowScreenAnimDone() { return 1; }

void ShowRoundCaption(int32_t roundIndex, uint32_t word) {
  int32_t n = roundIndex < 0 ? 0 : roundIndex > kFinalRoundCaption ? kFinalRoundCaption : roundIndex;
  const uint8_t rounds = GetGameStatics()->U8(FlowStaticsLayout::kRoundCountByte);
  // The last round gets the final caption. With 3 rounds, index 2 becomes 10 and the sound is
  // 60143; a round count of 0 skips this test.
  if (rounds != 0 && int32_t(rounds) == n + 1) n = kFinalRoundCaption;
  gRoundCaption.shownIndex = n;
  gRoundCaption.word = word;
  ++gRoundCaption.shows;
  FacadeQuerySlot2(kRoundCaptionSound + uint32_t(n));
}

void OpenBreakScreen(InGameFlowTask* flow) {
  if (flow == nullptr) return;
  gBreakScreen.open = 1;
  ++gBreakScreen.opens;
}

void CloseFlowScreen(InGameFlowTask* flow) {
  if (flow == nullptr) return;
  gBreakScreen.open = 0;
  flow->stateCode = 0;
}

uint32_t IsFlowScreenDone(InGameFlowTask* flow) {
  (void)flow;
  return 1;
}

void CloseFlowSidePanels(InGameFlowTask* flow) {
  if (flow != nullptr) ++gFightEndNotice.sidePanelCloses;
}

uint32_t ShowFightEndNotice() {
  const int32_t code = GetGameStatics()->S32(GameStaticsLayout::kResultKind);
  int32_t notice = 0;
  switch (code) {
    case 1:
    case 2:
      notice = 1;
      break;
    case 3:
      notice = 3;
      break;
    case 6:
      notice = 6;
      break;
    default:
      // Other codes leave lastNotice as the previous call set it.
      return 1;
  }
  gFightEndNotice.lastNotice = notice;
  return 1;  // the notice has no animation: done at once
}
