#include "screens/ingame/in_game_screen.h"

#include "engine/core/handlers.h"

InGameScreenRequests gInGameScreenRequests;

void OpenFlowPanel(InGameFlowTask* flow) {
  if (flow == nullptr) return;
  gInGameScreenRequests.panelOpen = 1;
  ++gInGameScreenRequests.panelsOpened;
}

void CloseFlowPanel(InGameFlowTask* flow) {
  if (flow != nullptr) gInGameScreenRequests.panelOpen = 0;
}

void ResetFlowTimers(InGameFlowTask* flow, uint32_t) {
  if (flow != nullptr) ++gInGameScreenRequests.timerResets;
}

uint32_t ScreenHasChildA(InGameFlowTask*) { return 1; }

void DeleteChildA(InGameFlowTask* screen) {
  if (screen == nullptr || screen->childScreen == nullptr) return;
  DeleteJobHandler(screen->childScreen, 1);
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
