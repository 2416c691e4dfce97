#include "online/front_end_state.h"

#include <algorithm>

FrontEndState* gFrontEndState = nullptr;

uint32_t GetFrontEndStateWordA() {
  const FrontEndState* state = gFrontEndState;
  return state != nullptr ? state->handoffPending : 0;
}

void SetFrontEndStateWordA(uint32_t value) {
  if (FrontEndState* state = gFrontEndState) state->handoffPending = value;
}

uint32_t StoreUserLaunchBlock(uint32_t user, const uint8_t* block) {
  FrontEndState* state = gFrontEndState;
  if (state == nullptr || block == nullptr || user >= kFrontEndStateUsers) return 0;
  std::copy_n(block, kUserLaunchBlockBytes, state->userLaunchBlocks[user].begin());
  state->userLaunchBlockSet[user] = 1;
  return 1;
}

void OnlineServicesTick(FrontEndState*) {}

void OnlineStatePump() {}

int32_t QueryFrontEndStateEntry() { return -1; }

void CopyOnlineEntryData(uint8_t*) {}

uint32_t OnlineLeaveCheck() { return 0; }

uint32_t ForwardFloatToManagerS98(float) { return 0; }
