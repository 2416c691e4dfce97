// The membership manager's receive side on the network core's road: the
// membership datagram (a link frame: {u16 L = 8 + first block length, the
// link magic, descriptor {channel, kind, tag, sender key}, first block,
// second block}), its
// delivery to the sender's link and the game's listeners, the two control
// kinds acted on at once (a member left, the host's announcement), and the
// network core's report that a member's connection ended.
//
// Datagrams are untrusted: one whose tag, length word or blocks do not fit
// is dropped; a datagram counts only when its sender byte is the member the
// network core's sender id stands for; a member-left notice is applied only
// when its sender may give it.
#pragma once

#include <cstdint>

#include "base/blob.h"
#include "online/message_buffer.h"
#include "online/session/membership_manager.h"

// Bytes before the first block: the length word, the tag and the descriptor.
inline constexpr uint32_t kMembershipDatagramHeaderBytes = 10;
// The length word counts the descriptor and the tag with the first block.
inline constexpr uint32_t kMembershipLengthBias = 8;
// Descriptor channels.
inline constexpr uint8_t kMembershipChannelMessage = 0;
inline constexpr uint8_t kMembershipChannelControl = 1;
// The control kinds acted on as they arrive.
inline constexpr uint8_t kControlMemberLeft = 11;
inline constexpr uint8_t kControlHostAnnounce = 12;
// The network core's sender id of no member.
inline constexpr uint32_t kNoSenderPosition = 255;
// The reason the listeners hear for a member that left or was lost.
inline constexpr uint32_t kMemberLostReason = 10;
// The network core's end code of a connection closed on purpose.
inline constexpr uint32_t kConnectionEndedQuietly = 6;

struct MembershipDescriptor {
  uint8_t channel = 0;
  uint8_t kind = 0;
  uint8_t tag = 0;
  uint8_t sender = 0;
};

// The datagram's descriptor and blocks (the buffer's tag byte = the
// descriptor's tag): 1; 0 when it is not a membership datagram or its length
// word or a block does not fit (the buffer is then untouched).
uint32_t ParseMembershipDatagram(ByteView datagram, MembershipDescriptor* descriptor, MessageBuffer* buffer);
// The datagram as the transport carries it (the writer of the parse above).
uint32_t WriteMembershipDatagram(const MembershipDescriptor& descriptor, const MessageBuffer& buffer,
                                 uint8_t* destination, uint32_t capacity);

// The network core's receive callback: `context` is the sender id the
// network core gives the datagram's source (a position of the manager's
// network member list). Runs on the game thread.
void OnDatagram(uint32_t context, const uint8_t* data, uint32_t length);
// Acts on control kinds 11 and 12; 1.
uint32_t OnControlArrival(MembershipManager* manager, uint32_t senderKey,
                          const MembershipDescriptor* descriptor, const MessageBuffer* buffer);
// Hands what link `slot` holds to the listeners once its member is confirmed.
void DeliverInbound(MembershipManager* manager, uint32_t senderKey, int32_t slot);
// The oldest queued message of the link into `buffer`: 1; 0 when none.
uint32_t PopInboundMessage(PeerLink* link, MessageBuffer* buffer);
// A member's connection ended (the network core's listener call); 0.
uint32_t OnConnectionEnded(MembershipManager* manager, uint32_t key, uint32_t code);
// The index of the last link carrying the member key, or -1.
int32_t FindLinkByKey(const MembershipManager* manager, uint32_t key);
// The member key the network core's sender id stands for, or -1.
int32_t NetworkMemberKey(const MembershipManager* manager, uint32_t position);
// A member-left notice naming `key` from `senderKey` may be applied.
bool MemberLeftAllowed(const MembershipManager* manager, uint32_t senderKey, uint32_t key);
