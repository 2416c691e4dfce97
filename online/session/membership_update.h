// The membership manager's per-frame driver: every link stepped, links that
// report a loss turned into departed members or failed joins, departed
// members cleared out while the network is down, a join exchange that ran
// too long or lost a link ended, the receive pump, then the step of the
// exchange state.
#pragma once

#include <cstdint>

#include "online/online_data.h"
#include "online/session/membership_manager.h"

// A member-left notice or take-over that its sender could not yet give is
// kept this long (the exchange limit) for the condition to come.
inline constexpr float kHeldControlLimitSeconds = kMembershipExchangeLimitSeconds;
// The reasons the listeners hear from the update.
inline constexpr uint32_t kJoinRefusedTimedOut = 3;
inline constexpr uint32_t kJoinRefusedNetworkLost = 11;
inline constexpr uint32_t kMemberJoinFailedReason = 5;
// The loss code of a link whose own console lost its network.
inline constexpr uint32_t kLinkLossOwnNetwork = 5;
// The most exchange states the table knows.
inline constexpr uint32_t kExchangeLastState = 20;

void UpdateSession(MembershipManager* manager);
// The network counts as down while the platform's phase is 0 or 15 (or there
// is no network core).
bool MembershipNetworkDown();
