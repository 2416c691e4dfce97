// CreateOnlineRequest: the one place where a numbered request kind (1..53)
// becomes a live request object linked to its operation. Kinds 9, 18..28,
// 47 and 48 have no request class.
#pragma once

#include <cstdint>

class OnlineOperation;
class OnlineRequest;

// A numbered request kind, 1..53; it selects the request class.
using OnlineRequestKind = uint32_t;
inline constexpr OnlineRequestKind kOnlineRequestKindCount = 53;
// Result codes the factory stores into the operation.
inline constexpr uint32_t kOnlineNoStorage = 0x10000001;
inline constexpr uint32_t kOnlineBadRequestKind = 0x10000007;

// The mode the kind's class is built with (the table of request kinds).
uint32_t OnlineRequestKindMode(OnlineRequestKind kind);
// The new request (stored with the payload and kind into the operation), or
// null with the operation's status 0x10000007 (a kind without a class) or
// 0x10000001 (kind 9, or no storage) and value 0. The allocation tag is 1
// while the request is built, 0 afterwards on every path.
OnlineRequest* CreateOnlineRequest(OnlineOperation* operation, OnlineRequestKind kind, void* payload);
