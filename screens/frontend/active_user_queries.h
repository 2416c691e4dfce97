// Queries about the active user (the game root's first word, read each
// time): whether the active user's profile answers the profile manager's
// slot-4 question, and whether an index is the active user. The slot-5
// question is IsProfileSlotReady (screens/profile/profile_manager.h).
#pragma once

#include <cstdint>

// 1 when the profile manager's handler answers non-zero for the active
// user's index (slot 4); 0 without a manager or handler.
uint32_t IsProfileSlotReadyB();
// 1 when index equals the game root's active user index (-1 included: 1
// only while no user is active); 0 without a game root.
uint32_t IsActiveUser(int32_t index);
