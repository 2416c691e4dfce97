/*
 * Turns datagrams from the network core into queued messages or control actions, and takes out
 * members whose connection has gone. OnDatagram parses into a local buffer, checks the claimed
 * sender against the manager's network member list, then either queues the message on the sender's
 * link and drains that queue, or passes it to OnControlArrival. Messages from a member without a
 * key record wait on the link until a later DeliverInbound finds the record. Removing a member
 * touches three shared places: its links, the departed keys and its PeerKeyTable record.
 */
#include "online/session/membership_receive.h"

#include <cstring>

#include "online/online_data.h"
#include "online/root/online_log.h"
#include "online/session/control_bodies.h"
#include "online/session/control_handlers.h"
#include "online/session/link_pump.h"
#include "online/session/membership_queries.h"
#include "online/transport_bridge.h"

namespace {

// A member's link is down or has seen the member go.
bool MembershipLinkLost(const MembershipManager* manager, uint32_t key) {
  const int32_t slot = FindLinkByKey(manager, key);
  // A member without any link counts as lost, so a relayed notice about it may be applied.
  if (slot < 0) return true;
  const PeerLink& link = manager->links.data[slot];
  // A nonzero linkCode is a loss even while the state still reads connected.
  return link.linkState != kLinkConnected || link.linkCode != 0;
}

// The keys a session hands out: below the key limit NetSessionPhaseA sets, and
// never beyond the member table.
uint32_t MembershipKeyBound(const PeerKeyTable* peerKeys) {
  // The smaller of the two limits: with keyLimit 4 the keys 0 to 3 pass, and a keyLimit above the
  // table size is cut down to it.
  return peerKeys->keyLimit < kSessionPeerIndexCount ? peerKeys->keyLimit : kSessionPeerIndexCount;
}

// Expects a key that MemberLeftAllowed accepted. The listeners are told while the record still
// exists, and a notice for a key without a record tells them nothing but still releases the links.
void ApplyMemberLeft(MembershipManager* manager, uint32_t key) {
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  PtrVectorPushBack(&manager->departedKeys, &key);
  if (peerKeys != nullptr && FindPeerKeysRecord(peerKeys, key) != 0)
    PeerSlotsNotifyE(GetPeerSlotBroadcaster(), key, kMemberLostNotice);
  if (peerKeys != nullptr) PeerKeysRemoveRecord(peerKeys, key);
  for (uint32_t i = 0; i < manager->links.count; ++i) {
    PeerLink& link = manager->links.data[i];
    // An unassigned link has id -1, which becomes 0xFFFFFFFF here and cannot equal a key below the
    // key bound.
    if (uint32_t(link.id) != key) continue;
    // With the code at 0, the update's link passes do not handle the same loss a second time.
    link.linkCode = 0;
    link.Close();
    link.id = -1;
  }
}

}  // namespace

// All checks come before the first write, so a refused datagram leaves descriptor and buffer as
// they were. Example: 25 bytes with L = 13 give a first block of 5 bytes at offset 10 and a second
// block at offset 15 with the remaining 10 bytes.
uint32_t ParseMembershipDatagram(ByteView datagram, MembershipDescriptor* descriptor, MessageBuffer* buffer) {
  const std::optional<uint16_t> declared = datagram.BE16(0);
  const std::optional<ByteView> tag = datagram.Sub(2, sizeof(kMembershipDatagramTag));
  if (!declared || !tag || std::memcmp(tag->data(), kMembershipDatagramTag, tag->size()) != 0) return 0;
  // L covers the descriptor and the tag: at least 8, and inside the datagram.
  const uint32_t length = *declared;
  // L of at least 8 inside the datagram means at least 10 bytes, which is what makes the fixed
  // offsets 6 to 9 readable below.
  if (length < kMembershipLengthBias || length + 2 > datagram.size()) return 0;
  const uint32_t first = length - kMembershipLengthBias;
  const uint32_t secondAt = length + 2;
  const uint32_t second = uint32_t(datagram.size() - secondAt);
  if (first > kMessageBlockBytes || second > kMessageBlockBytes) return 0;
  descriptor->channel = datagram.data()[6];
  descriptor->kind = datagram.data()[7];
  descriptor->tag = datagram.data()[8];
  descriptor->sender = datagram.data()[9];
  buffer->classByte = descriptor->tag;
  // An empty block is not set, so the buffer keeps what it held for that block; OnDatagram
  // therefore passes a newly built buffer.
  if (first != 0) MessageBufferSetFirst(buffer, datagram.data() + kMembershipDatagramHeaderBytes, first);
  if (second != 0) MessageBufferSetSecond(buffer, datagram.data() + secondAt, second);
  return 1;
}

uint32_t WriteMembershipDatagram(const MembershipDescriptor& descriptor, const MessageBuffer& buffer,
                                 uint8_t* destination, uint32_t capacity) {
  const uint32_t first = buffer.firstLength, second = buffer.secondLength;
  // Limiting each block first also keeps the size sum below from wrapping.
  if (first > kMessageBlockBytes || second > kMessageBlockBytes) return 0;
  const uint32_t size = kMembershipDatagramHeaderBytes + first + second;
  if (destination == nullptr || size > capacity) return 0;
  // Only the first block's length is written; the reader derives the second from the datagram's
  // size. Blocks of 5 and 10 bytes give L = 13 and a size of 25.
  StoreBE16(destination, uint16_t(first + kMembershipLengthBias));
  std::memcpy(destination + 2, kMembershipDatagramTag, sizeof(kMembershipDatagramTag));
  destination[6] = descriptor.channel;
  destination[7] = descriptor.kind;
  destination[8] = descriptor.tag;
  destination[9] = descriptor.sender;
  if (first != 0) std::memcpy(destination + kMembershipDatagramHeaderBytes, buffer.first, first);
  if (second != 0) std::memcpy(destination + kMembershipDatagramHeaderBytes + first, buffer.second, second);
  return size;
}

// The scan does not stop at a match, so the last link wins. The test for id >= 0 keeps unassigned
// links from matching the key 0xFFFFFFFF.
int32_t FindLinkByKey(const MembershipManager* manager, uint32_t key) {
  int32_t found = -1;
  for (uint32_t i = 0; i < manager->links.count; ++i)
    if (manager->links.data[i].id >= 0 && uint32_t(manager->links.data[i].id) == key) found = int32_t(i);
  return found;
}

// Maps the pair's value back to its key: with the pair {3, 7}, position 7 gives member 3. A pair
// whose key is outside the member table is passed over and the search goes on.
int32_t NetworkMemberKey(const MembershipManager* manager, uint32_t position) {
  if (position == kNoSenderPosition) return -1;
  for (uint32_t i = 0; i < manager->networkMembers.count; ++i) {
    const KeyValuePair& member = manager->networkMembers.data[i];
    if (member.value == position && member.key < kSessionPeerIndexCount) return int32_t(member.key);
  }
  return -1;
}

bool MemberLeftAllowed(const MembershipManager* manager, uint32_t senderKey, uint32_t key) {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  // No notice can remove the local member, whoever sends it.
  if (peerKeys == nullptr || key >= MembershipKeyBound(peerKeys) || key == peerKeys->localKey) return false;
  // The host, or the member itself; a relay only when our own link to the
  // member saw it go too.
  if (senderKey == peerKeys->announcedKey || senderKey == key) return true;
  return MembershipLinkLost(manager, key);
}

void OnDatagram(uint32_t context, const uint8_t* data, uint32_t length) {
  MembershipManager* manager = GetMembershipManager();
  if (manager == nullptr || data == nullptr || length == 0) return;
  MembershipDescriptor descriptor;
  MessageBuffer buffer;
  if (!ParseMembershipDatagram(ByteView(data, length), &descriptor, &buffer)) {
    OnlineLog().debug("membership: datagram of {} bytes dropped", length);
    return;
  }
  // The sender byte is the sender's own claim: it must name the member the
  // network core received the datagram from.
  const int32_t source = NetworkMemberKey(manager, context);
  // The -1 test must come before the cast, which would otherwise turn "nobody" into a large key.
  if (source < 0 || uint32_t(source) != descriptor.sender) {
    OnlineLog().debug("membership: datagram claiming member {} from sender id {} refused", descriptor.sender,
                      context);
    return;
  }
  const uint32_t sender = descriptor.sender;
  if (descriptor.channel == kMembershipChannelMessage) {
    const int32_t slot = FindLinkByKey(manager, sender);
    if (slot < 0) return;
    if (!MessageQueuePush(&manager->links.data[slot].messages, &buffer)) return;
    // The new message is at the queue's tail, so messages held back earlier reach the listeners
    // first.
    DeliverInbound(manager, sender, slot);
  } else if (descriptor.channel == kMembershipChannelControl) {
    OnControlArrival(manager, sender, &descriptor, &buffer);
  }
}

uint32_t OnControlArrival(MembershipManager* manager, uint32_t senderKey,
                          const MembershipDescriptor* descriptor, const MessageBuffer* buffer) {
  if (descriptor->kind == kControlMemberLeft) {
    uint32_t key = 0;
    if (!ReadWordBody(*buffer, &key)) return 1;
    if (!MemberLeftAllowed(manager, senderKey, key)) {
      // Our own link may see the loss later than the relaying member did, so the refused notice is
      // held. One that names the own key or a key out of range is only logged.
      if (key < SessionKeyBound() && key != MembershipOwnKey())
        HoldControl(manager, kControlMemberLeft, senderKey, key);
      OnlineLog().debug("membership: member {} named as gone by member {} refused", key, senderKey);
      return 1;
    }
    ApplyMemberLeft(manager, key);
  }
  if (descriptor->kind == kControlHostAnnounce) OnHostAnnounce(manager, senderKey, descriptor, buffer);
  return 1;
}

void DeliverInbound(MembershipManager* manager, uint32_t senderKey, int32_t slot) {
  if (slot < 0 || uint32_t(slot) >= manager->links.count) return;
  PeerLink* link = &manager->links.data[slot];
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  // Returning here leaves the queue intact, so nothing is lost while the member has no record yet.
  if (peerKeys == nullptr || link->id < 0 || FindPeerKeysRecord(peerKeys, uint32_t(link->id)) == 0) return;
  MessageBuffer scratch;
  while (PopInboundMessage(link, &scratch))
    PeerSlotsDeliverMessage(GetPeerSlotBroadcaster(), senderKey, &scratch);
}

uint32_t PopInboundMessage(PeerLink* link, MessageBuffer* buffer) {
  if (link->messages.first == nullptr) return 0;
  // The copy must come first, because the pop deletes the node.
  MessageBufferCopyFrom(buffer, link->messages.first);
  MessageQueuePopFront(&link->messages);
  return 1;
}

uint32_t OnConnectionEnded(MembershipManager* manager, uint32_t key, uint32_t code) {
  if (code == kConnectionEndedQuietly) return 0;
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  // The record is removed at the end, so a repeated report for the same member stops here and the
  // listeners hear of the loss once.
  if (peerKeys == nullptr || PeerKeysIndexOfKey(peerKeys, key) < 0) return 0;
  for (uint32_t i = 0; i < manager->links.count; ++i) {
    PeerLink& link = manager->links.data[i];
    // Every link carrying the key is released, not only the one FindLinkByKey would pick.
    if (link.id < 0 || uint32_t(link.id) != key) continue;
    link.Close();
    link.id = -1;
  }
  PeerSlotsNotifyE(GetPeerSlotBroadcaster(), key, kMemberLostNotice);
  PtrVectorPushBack(&manager->departedKeys, &key);
  PeerKeysRemoveRecord(peerKeys, key);
  return 0;
}
