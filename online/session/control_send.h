// Sending the membership control messages: the dispatcher that picks the
// builder by the descriptor's kind, the builders, the operations that post
// one kind with the own key's descriptor, and the end of a join exchange
// whose link refused a control.
#pragma once

#include <cstdint>

#include "online/session/membership_receive.h"
#include "online/session/service_manager_d18.h"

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
void DropLink(ServiceManagerD18* manager, int32_t slot);
void SendControl(ServiceManagerD18* manager, const MembershipDescriptor* descriptor);

// The member information kinds: the own key, the session's local address
// (zero in the replies) and its member blob (request blob in the join
// request).
void SendMemberInfoToAll(ServiceManagerD18* manager, const MembershipDescriptor* descriptor);
void SendMemberInfoReply(ServiceManagerD18* manager, const MembershipDescriptor* descriptor);
void SendJoinRequest(ServiceManagerD18* manager, const MembershipDescriptor* descriptor);
void SendMemberInfoToJoiner(ServiceManagerD18* manager, const MembershipDescriptor* descriptor);
void SendSlotAssigned(ServiceManagerD18* manager, const MembershipDescriptor* descriptor);
void SendJoinRefused(ServiceManagerD18* manager, const MembershipDescriptor* descriptor);
void SendMemberAnnounce(ServiceManagerD18* manager, const MembershipDescriptor* descriptor);
void SendMemberListChunk(ServiceManagerD18* manager, const MembershipDescriptor* descriptor, uint32_t chunk,
                         bool last);
void SendHostBlobRequest(ServiceManagerD18* manager, const MembershipDescriptor* descriptor);
void SendHostBlob(ServiceManagerD18* manager, const MembershipDescriptor* descriptor);
void SendHostAnnounce(ServiceManagerD18* manager, const MembershipDescriptor* descriptor);
void SendSequenceAck(ServiceManagerD18* manager, const MembershipDescriptor* descriptor);

// {channel 1, kind, tag 0, the own key's low byte}.
MembershipDescriptor ControlDescriptor(uint8_t kind);
// Sends the control message of `kind` under that descriptor.
void PostControl(ServiceManagerD18* manager, uint8_t kind);
void PostMemberInfoReply(ServiceManagerD18* manager);
void PostHostBlobRequest(ServiceManagerD18* manager);
void PostHostBlob(ServiceManagerD18* manager);
// The announcement to the members, then the listeners hear the own key is
// the host.
void AnnounceSelfAsHost(ServiceManagerD18* manager);
