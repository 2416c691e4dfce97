/*
 * Carries the panel and child-screen operations through to the in-game flow and, where the flow
 * has nothing to drive, only records the request in gInGameScreenRequests. Functions that use
 * their flow or screen pointer do nothing when it is null.
 */
#include "screens/ingame/in_game_screen.h"

#include "engine/core/frame_note.h"
#include "engine/core/handlers.h"
#include "engine/core/log.h"
#include "engine/core/log_lines.h"

InGameScreenRequests gInGameScreenRequests;

void OpenFlowPanel(InGameFlowTask* flow) {
  if (flow == nullptr) return;
  ShowNodeScreen(flow);
  // ShowNodeScreen can leave the flow without a node screen, so the opening is logged only when
  // one is there.
  if (flow->nodeScreen != nullptr) EngineLog().debug(LOGLINE_GAUGE_SCREEN_OPENED "{}", ScriptFrameNote());
}

void CloseFlowPanel(InGameFlowTask* flow) {
  if (flow == nullptr || flow->nodeScreen == nullptr) return;
  DeleteNodeScreen(flow);
  EngineLog().debug(LOGLINE_GAUGE_SCREEN_CLOSED "{}", ScriptFrameNote());
}

void ResetFlowTimers(InGameFlowTask* flow, uint32_t) {
  if (flow != nullptr) ++gInGameScreenRequests.timerResets;
}

uint32_t ScreenHasChildA(InGameFlowTask*) { return 1; }

void DeleteChildA(InGameFlowTask* screen) {
  if (screen == nullptr || screen->childScreen == nullptr) return;
  DeleteJobHandler(screen->childScreen, 1);
  // Cleared after the delete, so a second call finds null and returns instead of deleting the same
  // object twice.
  screen->childScreen = nullptr;
}

void SetScreenClearedWord(InGameFlowTask* screen, uint32_t value) {
  if (screen != nullptr) screen->clearedWord = value;
}

uint32_t FlowScreenText() {
  ++gInGameScreenRequests.textSteps;
  return 1;
}

void ScreenVisibilityStep(int32_t roundIndex, uint32_t) {
  gInGameScreenRequests.visibilityRound = roundIndex;
}
