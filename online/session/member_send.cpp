/*
 * Turns a message buffer into sends on the manager's links, with the peer key table deciding which
 * links belong to confirmed members. The application sends run two passes over their targets, room
 * first and sending second, so a full link refuses the message before anyone has received it.
 * SendToSlot does the tagged send on one slot, and its -1 makes the application sends drop that
 * member through LoseMemberOnLink. The control broadcasts share the links but leave a refusing
 * member in place.
 */
#include "online/session/member_send.h"

#include "online/session/control_bodies.h"
#include "online/session/membership_queries.h"
#include "online/transport_bridge.h"

namespace {

bool MemberConfirmed(uint32_t key) {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  return peerKeys != nullptr && FindPeerKeysRecord(peerKeys, key) != 0;
}

uint32_t OwnMemberKey() {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  return peerKeys != nullptr ? peerKeys->localKey : 0xFFFFFFFFu;
}

// The sender travels as one byte, so a console without a key table, whose own key reads
// 0xFFFFFFFF, is sent as 0xFF.
MembershipDescriptor ApplicationDescriptor(const MessageBuffer* buffer) {
  return {kMembershipChannelMessage, 0, buffer->classByte, uint8_t(OwnMemberKey())};
}

// A slot that is not sendable counts as having room, so a closed or loop-back link never blocks a
// send to the others; SendToSlot skips it later by returning 0.
bool SlotHasRoom(MembershipManager* manager, int32_t slot, const MessageBuffer* buffer) {
  if (!IsRemoteConnectedSlot(manager, slot)) return true;
  const uint32_t size = uint32_t(buffer->firstLength) + buffer->secondLength + kMembershipSendHeaderBytes;
  return PeerLinkAdapter(&manager->links.data[slot], size) != 0;
}

bool LinkMemberConfirmed(const MembershipManager* manager, uint32_t slot) {
  // A link without a member has id -1; testing the sign before the cast keeps 0xFFFFFFFF from
  // being looked up as a key.
  const int32_t key = manager->links.data[slot].id;
  return key >= 0 && MemberConfirmed(uint32_t(key));
}

void DeliverOwn(MessageBuffer* buffer) {
  PeerSlotsDeliverMessage(GetPeerSlotBroadcaster(), OwnMemberKey(), buffer);
}

}  // namespace

uint32_t IsRemoteConnectedSlot(const MembershipManager* manager, int32_t slot) {
  if (slot < 0 || uint32_t(slot) >= manager->links.count) return 0;
  const PeerLink& link = manager->links.data[slot];
  if (link.info.loopback) return 0;
  if (uint32_t(link.id) == OwnMemberKey()) return 0;
  if (link.linkState != kLinkConnected) return 0;
  return link.id != -1 ? 1u : 0u;
}

int32_t SendToSlot(MembershipManager* manager, const MembershipDescriptor* descriptor,
                   const MessageBuffer* buffer, int32_t slot) {
  if (!IsRemoteConnectedSlot(manager, slot)) return 0;
  const uint8_t tag[4] = {descriptor->channel, descriptor->kind, descriptor->tag, descriptor->sender};
  return PeerLinkSendMessage(&manager->links.data[slot], tag, buffer) != 0 ? 1 : -1;
}

void LoseMemberOnLink(MembershipManager* manager, int32_t slot) {
  if (slot < 0 || uint32_t(slot) >= manager->links.count) return;
  PeerLink& link = manager->links.data[slot];
  // The key is read before the link is closed, because the notice, the departed list and the
  // record removal all need it. Listeners are told first, while the member's record and link still
  // stand.
  const uint32_t key = uint32_t(link.id);
  PeerSlotsNotifyE(GetPeerSlotBroadcaster(), key, kMemberLostNotice);
  PtrVectorPushBack(&manager->departedKeys, &key);
  link.linkCode = 0;
  link.Close();
  if (PeerKeyTable* peerKeys = GetPeerKeyTable()) PeerKeysRemoveRecord(peerKeys, key);
}

uint32_t SendToAllMembers(MembershipManager* manager, MessageBuffer* buffer) {
  const uint32_t count = manager->links.count;
  for (uint32_t i = 0; i < count; ++i)
    if (LinkMemberConfirmed(manager, i) && !SlotHasRoom(manager, int32_t(i), buffer)) return 0;
  DeliverOwn(buffer);
  const MembershipDescriptor descriptor = ApplicationDescriptor(buffer);
  // The first bound leaves out links appended since the room check; the second is read again each
  // time, so an array that shrank during local delivery or the loss of a member is not read past
  // its end.
  for (uint32_t i = 0; i < count && i < manager->links.count; ++i) {
    if (!LinkMemberConfirmed(manager, i)) continue;
    if (SendToSlot(manager, &descriptor, buffer, int32_t(i)) == -1) LoseMemberOnLink(manager, int32_t(i));
  }
  return 1;
}

uint32_t SendToMember(MembershipManager* manager, uint32_t key, MessageBuffer* buffer) {
  if (key == OwnMemberKey()) {
    DeliverOwn(buffer);
    return 1;
  }
  if (!MemberConfirmed(key)) return 0;
  int32_t slot = -1;
  for (uint32_t i = 0; i < manager->links.count && slot < 0; ++i)
    if (manager->links.data[i].id >= 0 && uint32_t(manager->links.data[i].id) == key) slot = int32_t(i);
  if (slot < 0) return 1;
  if (!SlotHasRoom(manager, slot, buffer)) return 0;
  const MembershipDescriptor descriptor = ApplicationDescriptor(buffer);
  const int32_t sent = SendToSlot(manager, &descriptor, buffer, slot);
  if (sent == -1) LoseMemberOnLink(manager, slot);
  return sent == 1 ? 1u : 0u;
}

uint32_t SendToHost(MembershipManager* manager, MessageBuffer* buffer) {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  if (peerKeys == nullptr) return 0;
  return SendToMember(manager, peerKeys->announcedKey, buffer) != 0 ? 1u : 0u;
}

uint32_t SendToMemberList(MembershipManager* manager, const WordArray* keys, MessageBuffer* buffer) {
  for (uint32_t i = 0; i < keys->count; ++i) {
    const int32_t slot = FindLinkByKey(manager, keys->data[i]);
    if (slot < 0) continue;
    if (MemberConfirmed(keys->data[i]) && !SlotHasRoom(manager, slot, buffer)) return 0;
  }
  // The local console receives the message whether or not its key is in the list. Its own key in
  // the list adds no second copy, because IsRemoteConnectedSlot rejects the local member's link.
  DeliverOwn(buffer);
  const MembershipDescriptor descriptor = ApplicationDescriptor(buffer);
  for (uint32_t i = 0; i < keys->count; ++i) {
    // The slot is looked up again instead of being kept from the first pass, since local delivery
    // and lost members may have changed the links in between.
    const int32_t slot = FindLinkByKey(manager, keys->data[i]);
    if (slot < 0 || !LinkMemberConfirmed(manager, uint32_t(slot))) continue;
    if (SendToSlot(manager, &descriptor, buffer, slot) == -1) LoseMemberOnLink(manager, slot);
  }
  return 1;
}

void SendWordToAll(MembershipManager* manager, const MembershipDescriptor* descriptor, uint32_t value) {
  MessageBuffer buffer;
  WriteWordBody(value, &buffer);
  for (uint32_t i = 0; i < manager->links.count; ++i) SendToSlot(manager, descriptor, &buffer, int32_t(i));
}

void BroadcastAddress(MembershipManager* manager, const MembershipDescriptor* descriptor) {
  MessageBuffer buffer;
  WriteAddressBody(manager->session.localAddress, &buffer);
  buffer.sendOption = 1;
  const uint8_t tag[4] = {descriptor->channel, descriptor->kind, descriptor->tag, descriptor->sender};
  const uint32_t bound = LinkSlotBound(manager);
  for (uint32_t i = 0; i < bound; ++i) {
    PeerLink& link = manager->links.data[i];
    // IsRemoteConnectedSlot would not do here: it rejects id -1, which a joining console's link to
    // the host still has when the address must go out. After a refusal announcePending stays set
    // and MaintainLinks repeats the whole round, so earlier links can get the address twice.
    if (link.linkState != kLinkConnected || link.info.loopback) continue;
    if (PeerLinkSendMessage(&link, tag, &buffer) == 0) return;
  }
  manager->announcePending = 0;
}
