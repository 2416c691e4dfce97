// The in-game screen operations the bout control and the engagement task
// use. The in-game screen object is the in-game flow (`InGameScreenInstance`
// is `InGameFlowHolder`); its child is the flow's child screen, its three
// words the flow's two handler switches and its HUD flag. The engagement's
// panel (kind 102) is the flow's node screen, the fighter gauge screen. The
// flow has no timer words, text or visibility step of its own for the bout
// control to drive: those operations keep what was asked
// (gInGameScreenRequests), and the text step is finished at once.
#pragma once

#include <cstdint>

#include "screens/ingame/in_game_flow_task.h"

inline InGameFlowTask*& InGameScreenInstance = InGameFlowHolder;

struct InGameScreenRequests {
  uint32_t timerResets = 0;
  int32_t visibilityRound = -1;  // the round of the last visibility step
  uint32_t textSteps = 0;
};
extern InGameScreenRequests gInGameScreenRequests;

// `OpenFlowPanel`: the engagement shows the engaging fighter's gauges: the
// flow's node screen (the fighter gauge screen, order key 102) replaces the
// one it held (`ShowNodeScreen`). `CloseFlowPanel`: the node screen goes
// (`DeleteNodeScreen`). `ResetFlowTimers`: its timer words cleared.
void OpenFlowPanel(InGameFlowTask* flow);
void CloseFlowPanel(InGameFlowTask* flow);
void ResetFlowTimers(InGameFlowTask* flow, uint32_t value);
// 1 when the screen has no child screen (a child screen that exists is
// ready).
uint32_t ScreenHasChildA(InGameFlowTask* screen);
// Deletes the child screen (its deleting destructor) and clears it.
void DeleteChildA(InGameFlowTask* screen);
// The screen's 13th word (its cleared word).
void SetScreenClearedWord(InGameFlowTask* screen, uint32_t value);
// Non-zero once the round's text step has finished: there is no text to
// show, so at once.
uint32_t FlowScreenText();
void ScreenVisibilityStep(int32_t roundIndex, uint32_t value);
