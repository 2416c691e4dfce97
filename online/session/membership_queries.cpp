#include "online/session/membership_queries.h"

#include "online/peer/peer_transport.h"
#include "online/service_manager_cf4.h"

namespace {

bool QueryMemberConfirmed(const ServiceManagerD14* d14, uint32_t key) {
  return d14 != nullptr && FindD14Record(d14, key) != 0;
}

}  // namespace

uint32_t SessionKeyBound() {
  const ServiceManagerD14* d14 = GetServiceManagerD14();
  if (d14 == nullptr) return 0;
  return d14->keyLimit < kSessionPeerIndexCount ? d14->keyLimit : kSessionPeerIndexCount;
}

uint32_t LinkSlotBound(const ServiceManagerD18* manager) {
  return manager->session.slotCount < manager->links.count ? manager->session.slotCount
                                                           : manager->links.count;
}

bool IsKnownMember(int32_t key) {
  const ServiceManagerD14* d14 = GetServiceManagerD14();
  return d14 != nullptr && key >= 0 && ServiceD14IndexOfKey(d14, uint32_t(key)) >= 0;
}

bool IsConfirmedMember(int32_t key) {
  return key >= 0 && QueryMemberConfirmed(GetServiceManagerD14(), uint32_t(key));
}

uint32_t MembershipOwnKey() {
  const ServiceManagerD14* d14 = GetServiceManagerD14();
  return d14 != nullptr ? d14->localKey : 0xFFFFFFFFu;
}

uint32_t MembershipHostKey() {
  const ServiceManagerD14* d14 = GetServiceManagerD14();
  return d14 != nullptr ? d14->announcedKey : 0xFFFFFFFFu;
}

uint32_t CountConfirmedMembers(const ServiceManagerD18*) {
  const ServiceManagerD14* d14 = GetServiceManagerD14();
  uint32_t n = 0;
  for (uint32_t key = 0; key < SessionKeyBound(); ++key)
    if (QueryMemberConfirmed(d14, key)) ++n;
  return n;
}

uint32_t GetMemberAddress(const ServiceManagerD18*, uint32_t key, PeerAddress* address) {
  const ServiceManagerD14* d14 = GetServiceManagerD14();
  return d14 != nullptr ? ServiceD14GetAddress(d14, key, address) : 0;
}

uint32_t GetMemberBlob(const ServiceManagerD18* manager, uint32_t key, const uint8_t** blob,
                       uint32_t* length) {
  for (const MemberInfoNode* node = manager->memberInfos.first; node != nullptr; node = node->next) {
    if (node->info.key < 0 || uint32_t(node->info.key) != key) continue;
    *length = node->info.blobLength;
    *blob = node->info.blobLength != 0 ? node->info.blob : nullptr;
    return 1;
  }
  return 0;
}

void SetMemberLimit(ServiceManagerD18* manager, uint32_t limit) { manager->memberLimit = limit; }

void SetLinkTimeout(ServiceManagerD18* manager, uint32_t ms) {
  manager->linkTimeoutMs = ms;
  const ServiceManagerD14* d14 = GetServiceManagerD14();
  const uint32_t bound = SessionKeyBound();
  for (uint32_t i = 0; i < manager->links.count && i < bound; ++i) {
    PeerLink& link = manager->links.data[i];
    if (link.info.loopback || link.id == -1 || !QueryMemberConfirmed(d14, uint32_t(link.id))) continue;
    link.silenceTimeout = ms;
    TransportSetTimeout(&link.connection, ms);
  }
}

uint32_t MemberSendSpaceAtLeast(const ServiceManagerD18* manager, uint32_t key, uint32_t percent) {
  uint32_t sum = 0, n = 0;
  for (uint32_t i = 0; i < manager->links.count; ++i) {
    const PeerLink& link = manager->links.data[i];
    if (link.info.loopback || link.linkState != kLinkConnected || link.id < 0 || uint32_t(link.id) != key)
      continue;
    const uint32_t free = TransportFreePercent(&link.connection);
    if (free < percent) return 0;
    sum += free;
    ++n;
  }
  if (n == 0) return 0;
  const uint32_t average = sum / n;
  return average <= 100 && average >= percent ? 1u : 0u;
}

uint32_t HostSendSpaceAtLeast(const ServiceManagerD18* manager, uint32_t percent) {
  const ServiceManagerD14* d14 = GetServiceManagerD14();
  return d14 != nullptr ? MemberSendSpaceAtLeast(manager, d14->announcedKey, percent) : 0;
}

uint32_t AllMembersSendSpaceAtLeast(const ServiceManagerD18* manager, uint32_t percent) {
  const ServiceManagerD14* d14 = GetServiceManagerD14();
  for (uint32_t key = 0; key < SessionKeyBound(); ++key) {
    // The own console has no remote link: its messages are delivered locally.
    if (key == d14->localKey || !QueryMemberConfirmed(d14, key)) continue;
    if (!MemberSendSpaceAtLeast(manager, key, percent)) return 0;
  }
  return 1;
}

uint32_t AnyLinkLost(const ServiceManagerD18* manager) {
  for (uint32_t i = 0; i < manager->links.count; ++i)
    if (manager->links.data[i].linkCode != 0) return 1;
  return 0;
}
