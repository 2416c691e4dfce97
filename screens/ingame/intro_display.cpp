/*
 * Builds, pages, hides and releases the info plates of the introduction, and runs the round break
 * on the fighter choice screen. Captions and fight-end notices have no animation to wait for, so
 * their functions store the request in gRoundCaption and gFightEndNotice. A plate goes from
 * MakeIntroDisplay through the on and off calls to DeleteIntroDisplay; these accept null, so a
 * failed creation passes through harmlessly.
 */
#include "screens/ingame/intro_display.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/frame_note.h"
#include "engine/core/heap_object.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"
#include "engine/game_root.h"
#include "engine/records/settled_result.h"
#include "match/fighter/forwarders.h"
#include "screens/ingame/in_game_flow_data.h"
#include "screens/ingame/in_game_flow_task.h"

RoundCaptionRecord gRoundCaption;
FightEndNoticeRecord gFightEndNotice;

namespace {
constexpr int32_t kFinalRoundCaption = 10;
constexpr uint32_t kRoundCaptionSound = 60133;
// What the plate's banner puts on the screen.
std::string BannerNote(const ActorInfoPlate* display) {
  const int32_t state = PlateBannerState(display);
  return state >= 0 ? fmt::format(LOGLINE_INFO_PLATE_BANNER_STATE({}), state)
                    : std::string("banner has nothing to show");
}

}  // namespace

ActorInfoPlate* MakeIntroDisplay(Actor* actor, int32_t index) {
  ActorInfoPlate* display = CreateActorInfoPlate(actor, index);
  if (display != nullptr) EngineLog().debug(LOGLINE_INFO_PLATE_BUILT({}) "{}", index, ScriptFrameNote());
  return display;
}

void IntroDisplayOn(ActorInfoPlate* display) {
  if (display == nullptr) return;
  ShowNextPlatePage(display);
  EngineLog().debug(LOGLINE_INFO_PLATE_SHOWS_PAGE({}, {}) " ({}){}", display->index, display->page,
                    BannerNote(display), ScriptFrameNote());
}

void IntroDisplayOff(ActorInfoPlate* display) {
  if (display == nullptr) return;
  HidePlate(display);
  EngineLog().debug(LOGLINE_INFO_PLATE_HIDES_PAGE({}, {}) " ({}){}", display->index, display->page,
                    BannerNote(display), ScriptFrameNote());
}

void DeleteIntroDisplay(ActorInfoPlate* display, uint32_t flags) {
  if (display == nullptr) return;
  // Logged before the delete, because the index is read from the display itself.
  EngineLog().debug(LOGLINE_INFO_PLATE_RELEASED({}) "{}", display->index, ScriptFrameNote());
  DeleteHeapObject(display, flags);
}

uint32_t IsFlowScreenAnimDone() { return 1; }

void ShowRoundCaption(int32_t roundIndex, uint32_t word) {
  int32_t n = roundIndex < 0 ? 0 : roundIndex > kFinalRoundCaption ? kFinalRoundCaption : roundIndex;
  const uint8_t rounds = GetGameStatics()->U8(FlowStaticsLayout::kRoundCountByte);
  // With a round count of 3, index 2 gives 2 + 1 = 3 and becomes caption 10 with sound 60143,
  // while index 1 stays caption 1 with sound 60134. A count of 0 means no final round is known,
  // and only the clamp applies.
  if (rounds != 0 && int32_t(rounds) == n + 1) n = kFinalRoundCaption;
  gRoundCaption.shownIndex = n;
  gRoundCaption.word = word;
  ++gRoundCaption.shows;
  FacadePlayCue(kRoundCaptionSound + uint32_t(n));
}

void OpenBreakScreen(InGameFlowTask* flow) {
  if (flow != nullptr) SwitchToFighterChoiceScreen(flow);
}

void CloseFlowScreen(InGameFlowTask* flow) {
  if (flow == nullptr) return;
  CloseFighterChoiceScreen(flow);
  // Set whether or not a choice screen was open, so the flow is back in its fight state after any
  // call with a flow.
  flow->stateCode = kFlowFight;
}

uint32_t IsFlowScreenDone(InGameFlowTask* flow) { return flow != nullptr ? IsFighterChoiceDone(flow) : 1; }

void CloseFlowSidePanels(InGameFlowTask* flow) {
  if (flow != nullptr) ++gFightEndNotice.sidePanelCloses;
}

uint32_t ShowFightEndNotice() {
  // Two codes no end of this game writes keep notices of their own.
  constexpr RoundEnd kNoticeThreeEnd = RoundEndOf(3);
  constexpr RoundEnd kNoticeSixEnd = RoundEndOf(6);
  int32_t notice = 0;
  switch (SettledResult::How()) {
    case RoundEnd::kCounted:
    case RoundEnd::kEarlyFinish:
      notice = 1;
      break;
    case kNoticeThreeEnd:
      notice = 3;
      break;
    case kNoticeSixEnd:
      notice = 6;
      break;
    // Codes without a notice leave lastNotice untouched, so it can still hold the notice of an
    // earlier end.
    default:
      return 1;
  }
  gFightEndNotice.lastNotice = notice;
  return 1;  // the notice has no animation: done at once
}
