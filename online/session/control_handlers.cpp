#include "online/session/control_handlers.h"

#include "online/root/online_log.h"
#include "online/session/control_bodies.h"
#include "online/session/link_pump.h"
#include "online/session/membership_queries.h"
#include "online/transport_bridge.h"

namespace {

constexpr uint32_t kNoKeyWord = 0xFFFFFFFFu;

bool HandlerConfirmed(const PeerKeyTable* peerKeys, uint32_t key) {
  return peerKeys != nullptr && FindPeerKeysRecord(peerKeys, key) != 0;
}

// A control of the host's: from the host we know, or, before we know one,
// from the one remote link a joiner has, the link of its own join.
bool FromHost(const MembershipManager* manager, const PeerKeyTable* peerKeys, uint32_t senderKey) {
  if (peerKeys->announcedKey != kNoKeyWord) return senderKey == peerKeys->announcedKey;
  uint32_t remote = 0;
  bool senderLinked = false;
  for (uint32_t i = 0; i < manager->links.count; ++i) {
    const PeerLink& link = manager->links.data[i];
    if (link.info.loopback != 0 || link.id < 0) continue;
    ++remote;
    senderLinked = senderLinked || uint32_t(link.id) == senderKey;
  }
  return remote == 1 && senderLinked;
}

bool HostLinkLost(const MembershipManager* manager, uint32_t hostKey) {
  const int32_t slot = FindLinkByKey(manager, hostKey);
  if (slot < 0) return false;
  const PeerLink& link = manager->links.data[slot];
  return link.linkState != kLinkConnected || link.linkCode != 0;
}

uint32_t RefuseControl(uint8_t kind, uint32_t senderKey) {
  OnlineLog().debug("membership: control kind {} from member {} refused", kind, senderKey);
  return 0;
}

}  // namespace

bool ControlFromHost(const MembershipManager* manager, uint32_t senderKey) {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  return peerKeys != nullptr && FromHost(manager, peerKeys, senderKey);
}

uint32_t OnSlotAssigned(MembershipManager* manager, uint32_t senderKey,
                        const MembershipDescriptor* descriptor, const MessageBuffer* buffer) {
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  uint32_t key = 0;
  // Only the host of our own join hands out our key, once, while that join
  // runs.
  if (peerKeys == nullptr || manager->slotAssigned != 0 || !manager->ownJoinPending ||
      !FromHost(manager, peerKeys, senderKey) || !ReadWordBody(*buffer, &key) || key >= SessionKeyBound() ||
      key == senderKey)
    return RefuseControl(descriptor->kind, senderKey);
  manager->joiningKey = int32_t(key);
  const uint32_t bound = SessionKeyBound() < manager->links.count ? SessionKeyBound() : manager->links.count;
  for (uint32_t i = 0; i < bound; ++i) {
    if (!manager->links.data[i].info.loopback) continue;
    manager->links.data[i].id = int32_t(key);
    break;
  }
  peerKeys->localKey = key;
  manager->slotAssigned = 1;
  return 1;
}

uint32_t OnJoinRequest(MembershipManager* manager, uint32_t senderKey, const MembershipDescriptor* descriptor,
                       const MessageBuffer* buffer) {
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  MemberInfo info;
  // Only the member whose join is under way asks, for itself.
  if (peerKeys == nullptr || manager->joiningKey < 0 || senderKey != uint32_t(manager->joiningKey) ||
      !ReadMemberInfoBody(*buffer, &info) || info.key != manager->joiningKey)
    return RefuseControl(descriptor->kind, senderKey);
  PeerKeysSetAddress(peerKeys, senderKey, &info.address);
  if (peerKeys->announcedKey != peerKeys->localKey) return 1;
  uint32_t refuse = 0;
  PeerSlotsNotifyA(GetPeerSlotBroadcaster(), senderKey, &refuse, &manager->refuseReason, info.blob,
                   &info.blobLength);
  manager->state = refuse != 0 ? kExchangeJoinRefusedByHost : kExchangeJoinAdmitted;
  return 1;
}

uint32_t OnJoinRefused(MembershipManager* manager, uint32_t senderKey, const MembershipDescriptor* descriptor,
                       const MessageBuffer* buffer) {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  uint32_t reason = 0;
  // Only our own join is refused: a refusal later would silence the loss
  // reports of a member that already joined.
  if (peerKeys == nullptr || !manager->ownJoinPending || !FromHost(manager, peerKeys, senderKey) ||
      !ReadWordBody(*buffer, &reason))
    return RefuseControl(descriptor->kind, senderKey);
  PeerSlotsNotifyG(GetPeerSlotBroadcaster(), reason != 0 ? reason : kJoinRefusedWithoutReason);
  manager->joinRefused = 1;
  manager->joiningKey = -1;
  manager->state = kExchangeIdle;
  TimerStop(&manager->exchangeTimer);
  ClearTriple(&manager->exchangeTimer);
  return 1;
}

uint32_t OnMemberListChunk(MembershipManager* manager, uint32_t senderKey,
                           const MembershipDescriptor* descriptor, const MessageBuffer* buffer) {
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  MemberChunk chunk;
  // The member list goes to the console whose own join runs: a list at any
  // other time would open links again and again.
  if (peerKeys == nullptr || !manager->ownJoinPending || !FromHost(manager, peerKeys, senderKey) ||
      !ReadMemberChunkBody(*buffer, &chunk))
    return RefuseControl(descriptor->kind, senderKey);
  const uint32_t bound = SessionKeyBound();
  for (uint32_t i = 0; i < chunk.count; ++i) {
    const ControlMemberEntry& entry = chunk.entries[i];
    if (entry.key >= bound) {
      OnlineLog().debug("membership: member list entry for key {} beyond the session dropped", entry.key);
      continue;
    }
    // Only the sender can be the host it names.
    if (entry.hostFlag != 0 && entry.key == senderKey) peerKeys->announcedKey = entry.key;
    if (PeerKeysIndexOfKey(peerKeys, entry.key) < 0) {
      PeerKeyRecord record;
      record.key = entry.key;
      record.address = entry.address;
      PeerKeysAddRecord(peerKeys, &record);
    } else {
      PeerKeysSetAddress(peerKeys, entry.key, &entry.address);
    }
  }
  if ((chunk.chunkWord & kLastChunkBit) != 0) manager->state = kExchangeMemberListDone;
  return 1;
}

uint32_t OnHostBlob(MembershipManager* manager, uint32_t senderKey, const MembershipDescriptor* descriptor,
                    const MessageBuffer* buffer) {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  const uint8_t* blob = nullptr;
  uint32_t length = 0;
  // The blob ends a join exchange: with none under way there is nothing to
  // end, and the listeners keep the blob they have.
  if (peerKeys == nullptr || manager->joiningKey < 0 || peerKeys->announcedKey == kNoKeyWord ||
      senderKey != peerKeys->announcedKey || !ReadHostBlobBody(*buffer, &blob, &length))
    return RefuseControl(descriptor->kind, senderKey);
  PeerSlotsNotifyC(GetPeerSlotBroadcaster(), blob, &length);
  manager->state = kExchangeHostBlobArrived;
  return 1;
}

bool HostAnnounceAllowed(const MembershipManager* manager, uint32_t senderKey) {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  if (peerKeys == nullptr || senderKey >= SessionKeyBound() || senderKey == peerKeys->localKey ||
      !HandlerConfirmed(peerKeys, senderKey))
    return false;
  const uint32_t host = peerKeys->announcedKey;
  if (senderKey == host) return true;
  // A hand-over under way names the member that takes over from a host
  // that is still there.
  if (manager->handoverKey >= 0 && senderKey == uint32_t(manager->handoverKey)) return true;
  return host == kNoKeyWord || PeerKeysIndexOfKey(peerKeys, host) < 0 || HostLinkLost(manager, host);
}

uint32_t OnHostAnnounce(MembershipManager* manager, uint32_t senderKey,
                        const MembershipDescriptor* descriptor, const MessageBuffer* buffer) {
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  const uint32_t key = descriptor->sender;
  // The body is {0}; an empty block is taken too, since nothing is read.
  const bool bodyFits = buffer->firstLength == 0 || ReadEmptyBody(*buffer) != 0;
  if (peerKeys == nullptr || key != senderKey || !bodyFits) return RefuseControl(descriptor->kind, senderKey);
  if (!HostAnnounceAllowed(manager, key)) {
    // A confirmed member may be early: its take-over waits for the host's loss.
    if (key < SessionKeyBound() && key != peerKeys->localKey && HandlerConfirmed(peerKeys, key))
      HoldControl(manager, kControlHostAnnounce, key, key);
    return RefuseControl(descriptor->kind, senderKey);
  }
  peerKeys->announcedKey = key;
  PeerSlotsNotifyI(GetPeerSlotBroadcaster(), key);
  return 1;
}

uint32_t OnSequenceAck(MembershipManager* manager, uint32_t senderKey, const MembershipDescriptor* descriptor,
                       const MessageBuffer* buffer) {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  uint8_t sequence = 0;
  if (peerKeys == nullptr || peerKeys->localKey != peerKeys->announcedKey ||
      !HandlerConfirmed(peerKeys, senderKey) || !ReadSequenceAckBody(*buffer, &sequence))
    return RefuseControl(descriptor->kind, senderKey);
  if (sequence != manager->sequence || PtrVectorFind(&manager->ackKeys, senderKey) >= 0) return 0;
  PtrVectorPushBack(&manager->ackKeys, &senderKey);
  return 1;
}
