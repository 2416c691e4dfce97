// The front end's questions to the request hub: the player's answer, and the two-way question the screens
// post. The plain and timed messages and whether one is shown are the service layer's
// (screens/manager/service_operations.h).
#pragma once

#include <cstdint>

#include "screens/manager/service_operations.h"

// Posts a two-way question (kind 2) for the active user; the hub takes it
// at once when no timed message counts down, else replaces the shown one.
// Nothing without a hub.
void IssueChoiceRequest(int32_t messageId, const char* const* argTexts);
// The hub's answer, -2 without a hub or answer.
int32_t GetServiceChoice();
int32_t HasServiceChoice();
int32_t IsServiceChoice(int32_t value);
// Gives the hub its current choice; nothing without a hub.
void SetServiceChoice(int32_t value);
