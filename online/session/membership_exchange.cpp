/*
 * Drives a session's join exchange through manager->state. NetSessionPhaseA opens the first links;
 * from there the host hands out keys with AssignPendingSlot, while a joining console keeps its
 * link to the host alive and later connects to the other members. The waiting steps change nothing
 * in the state until their condition holds, so they can be run again and again, and they call
 * ReconcileMembers first so that a vanished member cannot hold them up. FinishJoinExchange
 * confirms the members and returns the state to idle. The links, the peer key table and the
 * exchange timer are shared by these steps.
 */
#include "online/session/membership_exchange.h"

#include <cstring>

#include "online/managers/network_core.h"
#include "online/peer/peer_transport.h"
#include "online/session/control_handlers.h"
#include "online/session/control_send.h"
#include "online/session/link_pump.h"
#include "online/session/member_send.h"
#include "online/session/membership_queries.h"
#include "online/transport_bridge.h"

namespace {

constexpr uint32_t kExchangeNoKey = 0xFFFFFFFFu;

bool ExchangeLinkCarries(const MembershipManager* manager, uint32_t bound, int32_t key) {
  for (uint32_t i = 0; i < bound; ++i)
    if (manager->links.data[i].id == key) return true;
  return false;
}

bool AckedKey(const MembershipManager* manager, uint32_t key) {
  for (uint32_t i = 0; i < manager->ackKeys.count; ++i)
    if (manager->ackKeys.data[i] == key) return true;
  return false;
}

// The member's record with the address: added, or the existing one updated.
void PutMemberRecord(PeerKeyTable* peerKeys, uint32_t key, const PeerAddress& address) {
  if (PeerKeysIndexOfKey(peerKeys, key) < 0) {
    PeerKeyRecord record;
    record.key = key;
    PeerAddressCopy(&record.address, &address);
    PeerKeysAddRecord(peerKeys, &record);
  } else {
    PeerKeysSetAddress(peerKeys, key, &address);
  }
}

// The listeners are notified even when the key has no record; only the mark in the record depends
// on finding one.
void ExchangeConfirmMember(PeerKeyTable* peerKeys, uint32_t key) {
  const int32_t at = PeerKeysIndexOfKey(peerKeys, key);
  if (at >= 0) peerKeys->table.data[at].associatedWord = 1;
  PeerSlotsNotifyD(GetPeerSlotBroadcaster(), key);
}

void ExchangeForgetMember(MembershipManager* manager, PeerKeyTable* peerKeys, uint32_t key) {
  PtrVectorPushBack(&manager->departedKeys, &key);
  PeerKeysRemoveRecord(peerKeys, key);
}

// Needs at least one link. Callers fetch the pointer again after an append, because a growth moves
// the links to other storage.
PeerLink* ExchangeLastLink(MembershipManager* manager) {
  return &manager->links.data[manager->links.count - 1];
}

// A session link's parameters: the session's values on top of the fill.
void SessionLinkParams(MembershipManager* manager, PeerDescription* params, uint32_t isLocal,
                       uint32_t listenWord) {
  FillLinkParams(manager, params, isLocal, listenWord);
  params->parameter = kSessionLinkParameter;
  params->datagramSize = kSessionLinkDatagramBytes;
}

}  // namespace

void RestartExchangeTimer(MembershipManager* manager) {
  ClearTriple(&manager->exchangeTimer);
  TimerStart(&manager->exchangeTimer);
}

void FillLinkParams(MembershipManager* manager, PeerDescription* params, uint32_t isLocal,
                    uint32_t listenWord) {
  ConnectionInfoInit(params);
  PeerAddressCopy(&params->local, &manager->session.localAddress);
  std::memcpy(params->keyId, manager->session.sessionId, sizeof(params->keyId));
  std::memcpy(params->key, manager->session.sessionKey, sizeof(params->key));
  params->listen = listenWord;
  params->loopback = isLocal;
}

void ResetAddressTable(MembershipManager* manager) {
  AddressTableClearRows(&manager->addressTable);
  NetworkCoreClearTableRef(GetNetworkCoreManager());
  manager->addressTableBuilt = 0;
  for (uint32_t i = 0; i < manager->links.count; ++i) manager->links.data[i].tableRegistered = 0;
}

uint32_t NetSessionPhaseA(MembershipManager* manager, const SessionParams* p) {
  // The copy comes before the checks, so a start that returns 0 has still replaced the manager's
  // session values.
  manager->session = *p;
  const uint32_t n = p->slotCount;
  if (n == 0) return 0;
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  if (peerKeys == nullptr) return 0;
  // The key limit is only set when it covers the records already in the table; with 5 records and
  // 4 slots the old limit stays.
  if (n >= peerKeys->table.count) peerKeys->keyLimit = n;

  // The loop-back link first: it stands for the local member.
  PeerDescription params;
  {
    PeerLink local;
    SessionLinkParams(manager, &params, 1, 1);
    PeerAddressCopy(&params.peer, &p->hostAddress);
    // With n = 4 the reserve gives capacity 4. A host starting from an empty key table then
    // appends the loop-back link and three listening links, and the append at count 3 grows the
    // array to 8. A failed reserve needs no check, since the append tries to grow by itself.
    manager->links.growthStep = n;
    LinkVectorReserve(&manager->links, n);
    if (!LinkVectorAppend(&manager->links, &local)) return 0;
    // The link is opened only once it is in the array, so the temporary it was copied from never
    // owns an open connection.
    ExchangeLastLink(manager)->Open(&params);
  }
  if (p->isHost) {
    const uint32_t key = PeerKeysFreeKey(peerKeys);
    // The host passes through the exchange as its own first joiner: with joiningKey equal to
    // localKey, FinishJoinExchange marks this console as joined. Setting localKey and announcedKey
    // to the same key is what makes AssignPendingSlot treat it as the host.
    manager->joiningKey = int32_t(key);
    PeerKeyRecord own;
    own.key = key;
    PeerAddressCopy(&own.address, &p->localAddress);
    PeerKeysAddRecord(peerKeys, &own);
    peerKeys->announcedKey = key;
    peerKeys->localKey = key;
    MemberInfo info;
    info.key = int32_t(key);
    // A blob longer than a message block is dropped whole, not cut; the member is still listed,
    // with length 0.
    info.blobLength = p->memberBlobLength <= kMessageBlockBytes ? p->memberBlobLength : 0;
    if (info.blobLength != 0) std::memcpy(info.blob, p->memberBlob, info.blobLength);
    MemberInfoListAddIfAbsent(manager, &info);
    ExchangeLastLink(manager)->id = int32_t(peerKeys->localKey);
  }
  // Filling the parameters again resets them, so the peer address of the loop-back link does not
  // carry over into the links opened next.
  SessionLinkParams(manager, &params, 0, 0);
  if (p->isHost) {
    // A listening link for every slot still free.
    params.listen = 1;
    for (uint32_t at = peerKeys->table.count; at < n; ++at) {
      PeerLink waiting;
      if (LinkVectorAppend(&manager->links, &waiting)) ExchangeLastLink(manager)->Open(&params);
    }
    manager->state = kExchangeHostStarted;
  } else {
    PeerLink toHost;
    PeerAddressCopy(&params.peer, &p->hostAddress);
    if (LinkVectorAppend(&manager->links, &toHost)) {
      PeerLink* link = ExchangeLastLink(manager);
      // Both the link's own figure and the transport get the join timeout before the link opens.
      // MaintainLinks replaces it with the manager's timeout once the link is connected.
      link->silenceTimeout = kJoinLinkTimeoutMs;
      TransportSetTimeout(&link->connection, kJoinLinkTimeoutMs);
      link->Open(&params);
    }
    manager->ownJoinPending = 1;
    manager->state = kExchangeJoinStarted;
    manager->announcePending = 1;
    manager->remoteLinkUp = 0;
  }
  RestartExchangeTimer(manager);
  return 1;
}

// Only the host gets past the first test, and at most one link receives a key per call: the first
// one that has no key yet, is marked connected and has a known address. Further candidates wait
// for later calls, since joiningKey holds a single key.
void AssignPendingSlot(MembershipManager* manager) {
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  if (peerKeys == nullptr || peerKeys->localKey == kExchangeNoKey ||
      peerKeys->localKey != peerKeys->announcedKey)
    return;
  int32_t slot = -1;
  for (uint32_t i = 0; i < manager->links.count; ++i) {
    const PeerLink& link = manager->links.data[i];
    if (link.id == -1 && link.connected != 0 && link.addressKnown != 0) {
      slot = int32_t(i);
      break;
    }
  }
  if (slot < 0 || manager->assignableSlots <= 0) return;
  const uint32_t key = PeerKeysFreeKey(peerKeys);
  if (key == kExchangeNoKey) return;
  PeerLink& link = manager->links.data[slot];
  // Checked before the link is given a key, so a refused console leaves no record behind: with
  // memberLimit 4 and 4 records the link is just closed, and assignableSlots keeps its value.
  if (manager->memberLimit != 0 && peerKeys->table.count >= manager->memberLimit) {
    link.linkCode = 0;
    link.Close();
    return;
  }
  link.id = int32_t(key);
  manager->joiningKey = int32_t(key);
  manager->state = kExchangeKeyAssigned;
  RestartExchangeTimer(manager);
  PutMemberRecord(peerKeys, key, link.info.peer);
  PostControl(manager, kControlSlotAssigned);
  manager->assignableSlots = manager->assignableSlots - 1 < 0 ? 0 : manager->assignableSlots - 1;
}

void MaintainLinks(MembershipManager* manager) {
  bool remoteUp = false;
  const uint32_t bound = LinkSlotBound(manager);
  for (uint32_t i = 0; i < bound; ++i) {
    PeerLink& link = manager->links.data[i];
    if (link.info.loopback || link.linkState != kLinkConnected) continue;
    // The comparison limits the transport call to links whose timeout differs, such as the link to
    // the host that was opened with kJoinLinkTimeoutMs.
    if (link.silenceTimeout != manager->linkTimeoutMs) {
      link.silenceTimeout = manager->linkTimeoutMs;
      TransportSetTimeout(&link.connection, manager->linkTimeoutMs);
    }
    remoteUp = true;
  }
  if (!remoteUp) return;
  manager->remoteLinkUp = 1;
  if (manager->announcePending) {
    const MembershipDescriptor announce = ControlDescriptor(kControlAddressAnnounce);
    BroadcastAddress(manager, &announce);
  }
  if (!manager->slotAssigned) return;
  const MembershipDescriptor present = ControlDescriptor(kControlMemberPresent);
  const MembershipDescriptor request = ControlDescriptor(kControlJoinRequest);
  for (uint32_t i = 0; i < manager->links.count; ++i) {
    if (manager->links.data[i].connected == 0) continue;
    SendControl(manager, &present);
    SendControl(manager, &request);
  }
}

// Walks the member keys, not the links, and leaves out the host and this console. With 4 slots,
// host 0, own key 2 and records for 0, 1 and 2, key 1 gets a link opened to its recorded address,
// and key 3 gets a listening link with id -1 for a member still to come.
void ConnectAllSlots(MembershipManager* manager) {
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  if (peerKeys == nullptr) return;
  for (uint32_t i = 0; i < manager->session.slotCount; ++i) {
    if (i == peerKeys->announcedKey || i == peerKeys->localKey) continue;
    PeerLink added;
    if (!LinkVectorAppend(&manager->links, &added)) continue;
    PeerLink* link = ExchangeLastLink(manager);
    PeerDescription params;
    SessionLinkParams(manager, &params, 0, 0);
    if (PeerKeysIndexOfKey(peerKeys, i) < 0) {
      params.listen = 1;
      link->id = -1;
    } else {
      link->id = int32_t(i);
      PeerKeysGetAddress(peerKeys, i, &params.peer);
    }
    link->Open(&params);
  }
  // Two records are just the host and this console, so there is no other member to connect to and
  // the state that waits for open links is skipped.
  manager->state = peerKeys->table.count == 2 ? kExchangeAddressAnnounced : kExchangeLinksOpening;
}

void StepShareMemberInfo(MembershipManager* manager) {
  ReconcileMembers(manager);
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  if (peerKeys != nullptr && peerKeys->table.count > 2) {
    const MembershipDescriptor present = ControlDescriptor(kControlMemberPresent);
    SendControl(manager, &present);
  }
  manager->state = kExchangeMemberInfoRequested;
}

// Makes records and links agree: a known key that no link carries is forgotten, then keyless links
// with a link code set are closed. The local key gets no exception, so the loop-back link has to
// carry it or this console's own record goes too.
void ReconcileMembers(MembershipManager* manager) {
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  if (peerKeys == nullptr) return;
  const uint32_t bound = LinkSlotBound(manager);
  for (uint32_t k = 0; k < manager->session.slotCount; ++k) {
    if (IsKnownMember(int32_t(k)) && !ExchangeLinkCarries(manager, bound, int32_t(k)))
      ExchangeForgetMember(manager, peerKeys, k);
  }
  for (uint32_t i = 0; i < bound; ++i) {
    PeerLink& link = manager->links.data[i];
    if (link.id == -1 && link.linkCode != 0) {
      link.linkCode = 0;
      link.Close();
    }
  }
}

void StepAllLinksConnected(MembershipManager* manager) {
  ReconcileMembers(manager);
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  if (peerKeys == nullptr) return;
  // Starts at 1 for the local member, whose loop-back link the loop skips. Three records therefore
  // need two connected remote links, 1 + 2 = 3; a different total keeps the state waiting.
  uint32_t count = 1;
  const uint32_t bound = LinkSlotBound(manager);
  for (uint32_t i = 0; i < bound; ++i) {
    const PeerLink& link = manager->links.data[i];
    if (link.info.loopback || !IsKnownMember(link.id)) continue;
    ++count;
    if (link.linkState != kLinkConnected) return;
  }
  if (peerKeys->table.count != count) return;
  const MembershipDescriptor announce = ControlDescriptor(kControlAddressAnnounce);
  BroadcastAddress(manager, &announce);
  manager->state = kExchangeAddressAnnounced;
}

void StepAwaitAcks(MembershipManager* manager) {
  ReconcileMembers(manager);
  const uint32_t host = MembershipHostKey();
  const uint32_t bound = LinkSlotBound(manager);
  for (uint32_t i = 0; i < bound; ++i) {
    const int32_t key = manager->links.data[i].id;
    // The host and the joining member owe no acknowledgement. When they are the only keys on the
    // links, nothing is awaited and the step completes at once.
    if (key == -1 || uint32_t(key) == host || key == manager->joiningKey) continue;
    if (!AckedKey(manager, uint32_t(key))) return;
  }
  PtrVectorFree(&manager->ackKeys);
  manager->state = kExchangeAcksComplete;
}

void StepAwaitMemberInfos(MembershipManager* manager) {
  ReconcileMembers(manager);
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  // Matching counts are not enough: three records and three infos also match when one info belongs
  // to a member that has left, so the loop checks that every listed key is still known.
  if (peerKeys == nullptr || manager->memberInfos.count != peerKeys->table.count) return;
  for (const MemberInfoNode* node = manager->memberInfos.first; node != nullptr; node = node->next)
    if (!IsKnownMember(node->info.key)) return;
  manager->state = kExchangeMemberInfoComplete;
}

void FinishJoinExchange(MembershipManager* manager) {
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  if (manager->joiningKey != -1 && peerKeys != nullptr) {
    const uint32_t bound = LinkSlotBound(manager);
    // The index i serves two independent lists, the links and the member infos, which is why each
    // is checked against its own count.
    for (uint32_t i = 0; i < manager->session.slotCount; ++i) {
      if (i < manager->links.count && IsKnownMember(manager->links.data[i].id))
        manager->links.data[i].connected = 1;
      if (i >= manager->memberInfos.count) continue;
      const MemberInfoNode* node = MemberInfoListAt(&manager->memberInfos, i);
      if (node == nullptr || !IsKnownMember(node->info.key)) continue;
      const uint32_t k = uint32_t(node->info.key);
      // A console finishing its own join settles every listed member: those with a link are
      // confirmed, the others forgotten. The consoles already in the session only confirm the
      // newcomer, joiningKey.
      if (manager->ownJoinPending) {
        if (ExchangeLinkCarries(manager, bound, int32_t(k)))
          ExchangeConfirmMember(peerKeys, k);
        else
          ExchangeForgetMember(manager, peerKeys, k);
      } else if (node->info.key == manager->joiningKey) {
        ExchangeConfirmMember(peerKeys, k);
      }
    }
    if (uint32_t(manager->joiningKey) == peerKeys->localKey) {
      PeerSlotsNotifyF(GetPeerSlotBroadcaster());
      manager->joined = 1;
    }
    for (uint32_t i = 0; i < bound; ++i) {
      PeerLink& link = manager->links.data[i];
      if (link.id == -1 || link.linkState != kLinkConnected) continue;
      link.silenceTimeout = manager->linkTimeoutMs;
      TransportSetTimeout(&link.connection, manager->linkTimeoutMs);
    }
  }
  // Reached even without a joining key, so the exchange ends idle with its timer stopped.
  // joiningKey and ownJoinPending are cleared only now because the loop above reads them.
  manager->state = kExchangeIdle;
  manager->slotAssigned = 0;
  manager->joiningKey = -1;
  TimerStop(&manager->exchangeTimer);
  ClearTriple(&manager->exchangeTimer);
  manager->ownJoinPending = 0;
}

// The links are disconnected but stay in the array, so the bridge keeps routing its calls to the
// link session. TransportBridgeBeginSession accepts a new session only once the state is
// kExchangeLeft or a join was refused, and ResetSession then destroys the links.
uint32_t BeginLeave(MembershipManager* manager) {
  const uint32_t bound = LinkSlotBound(manager);
  for (uint32_t i = 0; i < bound; ++i) manager->links.data[i].Disconnect();
  manager->joiningKey = -1;
  manager->ownJoinPending = 0;
  TimerStop(&manager->exchangeTimer);
  ClearTriple(&manager->exchangeTimer);
  manager->state = kExchangeLeaving;
  return 1;
}
