/*
 * Answers questions about the session's members from two sources: the peer key table, for which
 * keys are known, confirmed, own or host, and the manager's link array and member info list.
 * Member loops run over keys below SessionKeyBound, which is 0 without a key table, so they then
 * do nothing. The send-space queries build on each other, with the host and all-members forms both
 * ending in the per-member one.
 */
#include "online/session/membership_queries.h"

#include "online/peer/peer_transport.h"
#include "online/transport_bridge.h"

namespace {

bool QueryMemberConfirmed(const PeerKeyTable* peerKeys, uint32_t key) {
  return peerKeys != nullptr && FindPeerKeysRecord(peerKeys, key) != 0;
}

}  // namespace

uint32_t SessionKeyBound() {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  if (peerKeys == nullptr) return 0;
  return peerKeys->keyLimit < kSessionPeerIndexCount ? peerKeys->keyLimit : kSessionPeerIndexCount;
}

// Slots below this bound exist in the link array and belong to the session: slotCount 8 with 4
// links gives 4.
uint32_t LinkSlotBound(const MembershipManager* manager) {
  return manager->session.slotCount < manager->links.count ? manager->session.slotCount
                                                           : manager->links.count;
}

// Negative keys are turned away before the cast, which would make -1 the key 0xFFFFFFFF.
bool IsKnownMember(int32_t key) {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  return peerKeys != nullptr && key >= 0 && PeerKeysIndexOfKey(peerKeys, uint32_t(key)) >= 0;
}

bool IsConfirmedMember(int32_t key) {
  return key >= 0 && QueryMemberConfirmed(GetPeerKeyTable(), uint32_t(key));
}

uint32_t MembershipOwnKey() {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  return peerKeys != nullptr ? peerKeys->localKey : 0xFFFFFFFFu;
}

uint32_t MembershipHostKey() {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  return peerKeys != nullptr ? peerKeys->announcedKey : 0xFFFFFFFFu;
}

uint32_t CountConfirmedMembers(const MembershipManager*) {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  uint32_t n = 0;
  for (uint32_t key = 0; key < SessionKeyBound(); ++key)
    if (QueryMemberConfirmed(peerKeys, key)) ++n;
  return n;
}

uint32_t GetMemberAddress(const MembershipManager*, uint32_t key, PeerAddress* address) {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  return peerKeys != nullptr ? PeerKeysGetAddress(peerKeys, key, address) : 0;
}

// On 1 the blob pointer is the node's own, not a copy, and is null for a member with an empty
// blob. On 0 both outputs are left untouched.
uint32_t GetMemberBlob(const MembershipManager* manager, uint32_t key, const uint8_t** blob,
                       uint32_t* length) {
  for (const MemberInfoNode* node = manager->memberInfos.first; node != nullptr; node = node->next) {
    if (node->info.key < 0 || uint32_t(node->info.key) != key) continue;
    *length = node->info.blobLength;
    *blob = node->info.blobLength != 0 ? node->info.blob : nullptr;
    return 1;
  }
  return 0;
}

void SetMemberLimit(MembershipManager* manager, uint32_t limit) { manager->memberLimit = limit; }

// The stored value is kept even when no link qualifies; confirmed remote links also get it at
// once, in the link and in its transport connection.
void SetLinkTimeout(MembershipManager* manager, uint32_t ms) {
  manager->linkTimeoutMs = ms;
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  const uint32_t bound = SessionKeyBound();
  for (uint32_t i = 0; i < manager->links.count && i < bound; ++i) {
    PeerLink& link = manager->links.data[i];
    if (link.info.loopback || link.id == -1 || !QueryMemberConfirmed(peerKeys, uint32_t(link.id))) continue;
    link.silenceTimeout = ms;
    TransportSetTimeout(&link.connection, ms);
  }
}

uint32_t MemberSendSpaceAtLeast(const MembershipManager* manager, uint32_t key, uint32_t percent) {
  uint32_t sum = 0, n = 0;
  for (uint32_t i = 0; i < manager->links.count; ++i) {
    const PeerLink& link = manager->links.data[i];
    if (link.info.loopback || link.linkState != kLinkConnected || link.id < 0 || uint32_t(link.id) != key)
      continue;
    const uint32_t free = TransportFreePercent(&link.connection);
    // One short link fails the member whatever the average: at 50 percent, links with 80 and 40
    // free give 0.
    if (free < percent) return 0;
    sum += free;
    ++n;
  }
  // Without a connected link the answer is 0, even for percent 0, and the division below is
  // avoided.
  if (n == 0) return 0;
  const uint32_t average = sum / n;
  return average <= 100 && average >= percent ? 1u : 0u;
}

uint32_t HostSendSpaceAtLeast(const MembershipManager* manager, uint32_t percent) {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  return peerKeys != nullptr ? MemberSendSpaceAtLeast(manager, peerKeys->announcedKey, percent) : 0;
}

// With no other confirmed member the answer is 1.
uint32_t AllMembersSendSpaceAtLeast(const MembershipManager* manager, uint32_t percent) {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  for (uint32_t key = 0; key < SessionKeyBound(); ++key) {
    // The own console has no remote link: its messages are delivered locally.
    if (key == peerKeys->localKey || !QueryMemberConfirmed(peerKeys, key)) continue;
    if (!MemberSendSpaceAtLeast(manager, key, percent)) return 0;
  }
  return 1;
}

// Any nonzero linkCode counts, whatever the link's state or slot.
uint32_t AnyLinkLost(const MembershipManager* manager) {
  for (uint32_t i = 0; i < manager->links.count; ++i)
    if (manager->links.data[i].linkCode != 0) return 1;
  return 0;
}
