// Sending to the session's members over their links: when a slot is
// sendable, the single-slot send every control message uses, the
// application-message sends (all members, one member, the host, a list),
// the one-word control broadcast, and the loss of a member whose send
// failed. An application send first checks that the message fits every
// target link, then delivers it locally, then sends it; a refused room
// check sends and delivers nothing.
#pragma once

#include <cstdint>

#include "online/message_buffer.h"
#include "online/online_array.h"
#include "online/session/membership_manager.h"
#include "online/session/membership_receive.h"

// The room a membership datagram needs beyond its two blocks.
inline constexpr uint32_t kMembershipSendHeaderBytes = kMembershipDatagramHeaderBytes;

// 1 when the link of `slot` is a remote member's connected link.
uint32_t IsRemoteConnectedSlot(const MembershipManager* manager, int32_t slot);
// 0 when the slot is not sendable; else 1 when the link took the message,
// -1 when it refused it.
int32_t SendToSlot(MembershipManager* manager, const MembershipDescriptor* descriptor,
                   const MessageBuffer* buffer, int32_t slot);
uint32_t SendToAllMembers(MembershipManager* manager, MessageBuffer* buffer);
uint32_t SendToMember(MembershipManager* manager, uint32_t key, MessageBuffer* buffer);
uint32_t SendToHost(MembershipManager* manager, MessageBuffer* buffer);
uint32_t SendToMemberList(MembershipManager* manager, const WordArray* keys, MessageBuffer* buffer);
// The address announcement {52, 8 zero bytes, the session's local address}
// to every connected remote link of a member slot, whatever its key; the
// first refusal ends it with the announcement still due.
void BroadcastAddress(MembershipManager* manager, const MembershipDescriptor* descriptor);
// The control body {4, value} to every slot, results ignored.
void SendWordToAll(MembershipManager* manager, const MembershipDescriptor* descriptor, uint32_t value);
// The member on link `slot` is lost: the listeners hear it, its key joins
// the departed keys, the link is closed and the member's record removed.
void LoseMemberOnLink(MembershipManager* manager, int32_t slot);
