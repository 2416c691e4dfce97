// What the library asks the membership manager about the session, and the
// link settings it adjusts: the confirmed members, a member's address and
// information blob, whether the queues towards a member (the host, every
// member) still have room, the link time-out, the member limit, and whether
// a link saw its member go.
#pragma once

#include <cstdint>

#include "online/peer_address.h"
#include "online/session/membership_manager.h"

// The member keys of the session: below the key limit the session start
// sets, and never beyond the member table.
uint32_t SessionKeyBound();
// The links that stand for member slots: below the session's slot count and
// the link count.
uint32_t LinkSlotBound(const MembershipManager* manager);
// PeerKeyTable's view of a member key: it has a record (known), the
// record is confirmed; the own and the host key (all bits: none).
bool IsKnownMember(int32_t key);
bool IsConfirmedMember(int32_t key);
uint32_t MembershipOwnKey();
uint32_t MembershipHostKey();
uint32_t CountConfirmedMembers(const MembershipManager* manager);
// 1 with the member's address copied; 0 (address untouched) for a key
// without a record.
uint32_t GetMemberAddress(const MembershipManager* manager, uint32_t key, PeerAddress* address);
// 1 with the blob's length and address (null when empty) of the member's
// information record; 0, both untouched, when there is none.
uint32_t GetMemberBlob(const MembershipManager* manager, uint32_t key, const uint8_t** blob,
                       uint32_t* length);
void SetMemberLimit(MembershipManager* manager, uint32_t limit);
// Stored, and pushed into the links of confirmed remote members.
void SetLinkTimeout(MembershipManager* manager, uint32_t ms);
// 1 when every connected remote link of the member has at least `percent`
// of its queue free and their average does too; 0 when it has none.
uint32_t MemberSendSpaceAtLeast(const MembershipManager* manager, uint32_t key, uint32_t percent);
uint32_t HostSendSpaceAtLeast(const MembershipManager* manager, uint32_t percent);
// MemberSendSpaceAtLeast for every confirmed remote member (stops at the
// first 0); 1 when there is none.
uint32_t AllMembersSendSpaceAtLeast(const MembershipManager* manager, uint32_t percent);
// 1 when some link reports the loss of its member.
uint32_t AnyLinkLost(const MembershipManager* manager);
