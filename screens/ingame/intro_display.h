// The in-game flow's pieces of the match introduction: the display object of
// each introduced fighter (its info plate: a frame handler of group 4 with a
// drawing job handler of group 46), the screen animation the introduction
// waits for and the round caption. The flow's screen has no caption
// animation, so the caption keeps what was asked (the caption shown last).
// Game thread.
#pragma once

#include <cstdint>

#include "screens/ingame/actor_info_plate.h"

class Actor;

// A new display for the fighter on the current heap, or null.
ActorInfoPlate* MakeIntroDisplay(Actor* actor, int32_t index);
// The display's two presentations: its next page shown, and hidden.
void IntroDisplayOn(ActorInfoPlate* display);
void IntroDisplayOff(ActorInfoPlate* display);
// Operation 0: the deleting destructor (bit 0 of flags frees the display).
void DeleteIntroDisplay(ActorInfoPlate* display, uint32_t flags);

// 1 when the flow's current screen animation has no frames or has played to
// its last frame; no screen has a caption animation: 1.
uint32_t IsFlowScreenAnimDone();

class InGameFlowTask;

// The round break's screen is the fighter choice screen, under the names
// the break calls it by. Open: made anew in the flow's side slot. Close:
// deleted, and the flow back in its fight state. Done: no screen, or the
// screen has finished its closing (a missing flow has none).
void OpenBreakScreen(InGameFlowTask* flow);
void CloseFlowScreen(InGameFlowTask* flow);
uint32_t IsFlowScreenDone(InGameFlowTask* flow);

// The flow's side panels and its fight-end notice. The flow has neither a
// panel sub-object nor a notice animation: the record counts the closes and
// keeps the notice asked for, which is done at once.
struct FightEndNoticeRecord {
  uint32_t sidePanelCloses = 0;
  int32_t lastNotice = 0;
};
extern FightEndNoticeRecord gFightEndNotice;
void CloseFlowSidePanels(InGameFlowTask* flow);
// For the fight end codes 1, 2, 3 and 6 the notice (1, 1, 3, 6) starts and
// its result is answered; other codes answer 1.
uint32_t ShowFightEndNotice();

// The caption a round start shows.
struct RoundCaptionRecord {
  int32_t shownIndex = -1;  // the caption index last shown, -1 none
  uint32_t word = 0;
  uint32_t shows = 0;
};
extern RoundCaptionRecord gRoundCaption;
// Shows the caption of round n: n limited to 0..10, and 10 (the final round)
// when the statics' round count is set and equals n + 1; then starts the
// round's sound 60133 + n.
void ShowRoundCaption(int32_t roundIndex, uint32_t word);
