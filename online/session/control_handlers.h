// The membership manager's handlers of the control kinds that arrive on a
// member's link (kinds 1, 4, 5, 8, 10, 12 and 17). Each first checks that its
// sender may send it: the host hands out keys, the member list, the host
// blob and refusals; only the joining member asks to join; only a confirmed
// member acknowledges; only the host, or a member once the host is gone,
// announces itself as host. A message from anyone else, or with a body that
// is not well formed, changes nothing and is logged.
#pragma once

#include <cstdint>

#include "online/message_buffer.h"
#include "online/session/membership_manager.h"
#include "online/session/membership_receive.h"

// Exchange states the handlers write.
inline constexpr uint32_t kExchangeIdle = 0;
inline constexpr uint32_t kExchangeJoinRefusedByHost = 5;
inline constexpr uint32_t kExchangeJoinAdmitted = 6;
inline constexpr uint32_t kExchangeMemberListDone = 9;
inline constexpr uint32_t kExchangeHostBlobArrived = 16;
// Control kinds with a handler here (11 and 12 are in membership_receive.h).
inline constexpr uint8_t kControlSlotAssigned = 1;
inline constexpr uint8_t kControlJoinRequest = 4;
inline constexpr uint8_t kControlJoinRefused = 5;
inline constexpr uint8_t kControlMemberListChunk = 8;
inline constexpr uint8_t kControlHostBlob = 10;
inline constexpr uint8_t kControlSequenceAck = 17;

// Each handler: (manager, sender key, descriptor, buffer); 1 when the
// message was applied, 0 when it was refused.
uint32_t OnSlotAssigned(MembershipManager* manager, uint32_t senderKey,
                        const MembershipDescriptor* descriptor, const MessageBuffer* buffer);
uint32_t OnJoinRequest(MembershipManager* manager, uint32_t senderKey, const MembershipDescriptor* descriptor,
                       const MessageBuffer* buffer);
uint32_t OnJoinRefused(MembershipManager* manager, uint32_t senderKey, const MembershipDescriptor* descriptor,
                       const MessageBuffer* buffer);
uint32_t OnMemberListChunk(MembershipManager* manager, uint32_t senderKey,
                           const MembershipDescriptor* descriptor, const MessageBuffer* buffer);
uint32_t OnHostBlob(MembershipManager* manager, uint32_t senderKey, const MembershipDescriptor* descriptor,
                    const MessageBuffer* buffer);
uint32_t OnHostAnnounce(MembershipManager* manager, uint32_t senderKey,
                        const MembershipDescriptor* descriptor, const MessageBuffer* buffer);
uint32_t OnSequenceAck(MembershipManager* manager, uint32_t senderKey, const MembershipDescriptor* descriptor,
                       const MessageBuffer* buffer);

// A host announcement from `senderKey` may be applied: it is a confirmed
// member, and it is the host, or the host has no record or its link saw it go.
bool HostAnnounceAllowed(const MembershipManager* manager, uint32_t senderKey);
// `senderKey` is the host: the announced host key, or, before one is known,
// the member on a joiner's only remote link.
bool ControlFromHost(const MembershipManager* manager, uint32_t senderKey);
