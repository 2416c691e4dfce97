// Sending the membership control messages: the dispatcher that picks the
// builder by the descriptor's kind, the builders, the operations that post
// one kind with the own key's descriptor, and the end of a join exchange
// whose link refused a control.
#pragma once

#include <cstdint>

#include "online/session/membership_manager.h"
#include "online/session/membership_receive.h"

// Members a member list chunk carries.
inline constexpr uint32_t kMembersPerChunk = 15;
// {52, member entry, sequence}: the count word leaves out the last byte.
inline constexpr uint32_t kMemberAnnounceBytes = 57;
// Control kinds sent here beyond those the handlers name.
inline constexpr uint8_t kControlMemberPresent = 2;
inline constexpr uint8_t kControlMemberReply = 3;
inline constexpr uint8_t kControlMemberInfoToJoiner = 6;
inline constexpr uint8_t kControlMemberAnnounce = 7;
inline constexpr uint8_t kControlHostBlobRequest = 9;
// Exchange states the builders write.
inline constexpr uint32_t kExchangeSent = 1;
inline constexpr uint32_t kExchangeMemberInfoToJoiner = 7;
inline constexpr uint32_t kExchangeMemberAnnounced = 20;

// The link of `slot` carried a join exchange that ends: the link is closed,
// the joining member's record removed, the exchange back to idle.
void DropLink(MembershipManager* manager, int32_t slot);
void SendControl(MembershipManager* manager, const MembershipDescriptor* descriptor);

// The member information kinds: the own key, the session's local address
// (zero in the replies) and its member blob (request blob in the join
// request).
void SendMemberInfoToAll(MembershipManager* manager, const MembershipDescriptor* descriptor);
void SendMemberInfoReply(MembershipManager* manager, const MembershipDescriptor* descriptor);
void SendJoinRequest(MembershipManager* manager, const MembershipDescriptor* descriptor);
void SendMemberInfoToJoiner(MembershipManager* manager, const MembershipDescriptor* descriptor);
void SendSlotAssigned(MembershipManager* manager, const MembershipDescriptor* descriptor);
void SendJoinRefused(MembershipManager* manager, const MembershipDescriptor* descriptor);
void SendMemberAnnounce(MembershipManager* manager, const MembershipDescriptor* descriptor);
void SendMemberListChunk(MembershipManager* manager, const MembershipDescriptor* descriptor, uint32_t chunk,
                         bool last);
void SendHostBlobRequest(MembershipManager* manager, const MembershipDescriptor* descriptor);
void SendHostBlob(MembershipManager* manager, const MembershipDescriptor* descriptor);
void SendHostAnnounce(MembershipManager* manager, const MembershipDescriptor* descriptor);
void SendSequenceAck(MembershipManager* manager, const MembershipDescriptor* descriptor);

// {channel 1, kind, tag 0, the own key's low byte}.
MembershipDescriptor ControlDescriptor(uint8_t kind);
// Sends the control message of `kind` under that descriptor.
void PostControl(MembershipManager* manager, uint8_t kind);
void PostMemberInfoReply(MembershipManager* manager);
void PostHostBlobRequest(MembershipManager* manager);
void PostHostBlob(MembershipManager* manager);
// The announcement to the members, then the listeners hear the own key is
// the host.
void AnnounceSelfAsHost(MembershipManager* manager);
