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
