// The online front end's state object, as far as the engine reads it: the
// hand-off pending word (non-zero while a hand-off block waits to be used).
#pragma once

#include <array>
#include <cstdint>

// One launch block per controller: the console has four pads.
inline constexpr uint32_t kFrontEndStateUsers = 4;
inline constexpr uint32_t kUserLaunchBlockBytes = 84;

struct FrontEndState {
  uint32_t handoffPending;
  // The launch data's block for each user, kept for the online front end.
  std::array<std::array<uint8_t, kUserLaunchBlockBytes>, kFrontEndStateUsers> userLaunchBlocks{};
  std::array<uint32_t, kFrontEndStateUsers> userLaunchBlockSet{};
};

// Null until the online front end creates it.
extern FrontEndState* gFrontEndState;

// The hand-off pending word; 0 when there is no state object.
uint32_t GetFrontEndStateWordA();
// Stores the word; does nothing when there is no state object.
void SetFrontEndStateWordA(uint32_t value);
// Copies the 84-byte launch block into the user's entry; 1 when copied, 0
// without a state object or for a user out of range.
uint32_t StoreUserLaunchBlock(uint32_t user, const uint8_t* block);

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
