// The online front end's state object, as far as the engine reads it: the
// hand-off pending word (non-zero while a hand-off block waits to be used).
#pragma once

#include <cstdint>

struct FrontEndState {
  uint32_t handoffPending;
};

// Null until the online front end creates it.
extern FrontEndState* gFrontEndState;

// The hand-off pending word; 0 when there is no state object.
uint32_t GetFrontEndStateWordA();
// Stores the word; does nothing when there is no state object.
void SetFrontEndStateWordA(uint32_t value);

// The online services' per-frame step on the state object, between frames.
// The services have no per-frame work of their own yet.
void OnlineServicesTick(FrontEndState* state);

// One step over the state object's words once the frame loop has ended.
void OnlineStatePump();
// The state's current entry; -1 while the state object keeps no entry.
int32_t QueryFrontEndStateEntry();
// Copies the current entry's 84 bytes; nothing without an entry.
void CopyOnlineEntryData(uint8_t* destination);
// Non-zero stops the notification pump's action for the frame.
uint32_t OnlineLeaveCheck();
// 1 when the online root exists and took the value; 0 without it.
uint32_t ForwardFloatToManagerS98(float value);
