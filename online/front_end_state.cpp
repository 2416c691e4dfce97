#include "online/front_end_state.h"

FrontEndState* gFrontEndState = nullptr;

uint32_t GetFrontEndStateWordA() {
  const FrontEndState* state = gFrontEndState;
  return state != nullptr ? state->handoffPending : 0;
}

void SetFrontEndStateWordA(uint32_t value) {
  if (FrontEndState* state = gFrontEndState) state->handoffPending = value;
}

void OnlineServicesTick(FrontEndState*) {}

void OnlineStatePump() {}

int32_t QueryFrontEndStateEntry() { return -1; }

void CopyOnlineEntryData(uint8_t*) {}

uint32_t OnlineLeaveCheck() { return 0; }

uint32_t ForwardFloatToManagerS98(float) { return 0; }
