// The hand-over of a running session to the network core: one address
// table row per remote member (its online address as text, its port, its
// link's transport), and the session network configuration that orders the
// members in two groups (from the registered pairs) and carries the receive
// callback.
#pragma once

#include <cstdint>

#include "online/session/membership_manager.h"

// The pair values of the two member groups.
inline constexpr uint32_t kPairGroupOne = 1;
inline constexpr uint32_t kPairGroupTwo = 2;

// 1 after the member's row went in and the table is consistent; 0 for a
// member without a remote link.
uint32_t AddressTableAddMember(MembershipManager* manager, uint32_t key);
// 1 when the network core took the configuration; 0 once built, without an
// own pair (or one of value 0), or without a network core.
uint32_t StartSessionNetwork(MembershipManager* manager);
