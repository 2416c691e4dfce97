// Small routines both screen sets call: the requests to the game manager's
// 'HMCl' state machine and the shared empty operation.
#pragma once

#include <cstdint>

// RequestHmclState (state), then RequestHmclMode (0, 1).
void EnterHmclIdleState();
void EnterHmclPanelState();
void EnterHmclSlotMenuState();
// Does nothing: the panels of both screen sets use it for operations that
// do nothing.
void ScreenSetNoOp();
