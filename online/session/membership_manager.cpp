/*
 * Owns the process's one membership manager and answers the transport bridge from one of two
 * roads: a session on links when the manager has any, otherwise a loopback between managers of the
 * same process. On the loopback a manager never calls another directly: it pushes events into the
 * other's inbox, and TransportBridgeUpdate on the receiving side takes them out and lets
 * HandleEvent change the seats and notify the slot sinks. Seats in members and records in the peer
 * key table are kept in step by SetMember and ClearMember. A join runs as request, accept or
 * refuse, then an announcement to the other members.
 */
#include "online/session/membership_manager.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/blob.h"
#include "online/managers/network_core.h"
#include "online/peer_record.h"
#include "online/root/online_instance.h"
#include "online/root/online_object.h"
#include "online/session/control_handlers.h"
#include "online/session/control_send.h"
#include "online/session/member_send.h"
#include "online/session/membership_exchange.h"
#include "online/session/membership_queries.h"
#include "online/session/membership_receive.h"
#include "online/session/membership_update.h"
#include "online/session/session_network.h"
#include "runtime/runtime_flags.h"
#include "runtime/xapi/xnet.h"

namespace {

OnlineSingletonSlot<MembershipManager> gMembershipManager;

// The loopback's address book: every live Membership of the process.
constexpr size_t kLoopbackInstances = 16;
std::array<MembershipManager*, kLoopbackInstances> gLoopbackRegistry{};

// Takes the first free entry. With all 16 in use the manager is not entered, and FindByAddress
// cannot find it as the target of a join.
void Register(MembershipManager* membership) {
  for (auto& slot : gLoopbackRegistry) {
    if (slot == nullptr) {
      slot = membership;
      return;
    }
  }
}

void Unregister(MembershipManager* membership) {
  for (auto& slot : gLoopbackRegistry) {
    if (slot == membership) slot = nullptr;
    // No other transport keeps a link to a Membership that is gone.
    if (slot != nullptr) {
      for (LoopbackMember& m : slot->members) {
        if (m.link == membership) m.link = nullptr;
      }
    }
  }
}

// A manager that was cut off is passed over, so a join to its address finds no host. When several
// carry the same address, the first in registry order answers.
MembershipManager* FindByAddress(const PeerAddress& address) {
  for (MembershipManager* membership : gLoopbackRegistry) {
    if (membership != nullptr && !membership->cutOff &&
        PeerAddressEquals(&membership->localAddress, &address))
      return membership;
  }
  return nullptr;
}

// An event for a missing or cut off manager is dropped without a sign to the sender, so
// SendMessageTo returning 1 means that the message was handed over, not that it was received.
void Push(MembershipManager* to, LoopbackEvent&& event) {
  if (to != nullptr && !to->cutOff) to->inbox.push_back(std::move(event));
}

// Without a key table the result is 0xFFFFFFFF, which is no valid seat; callers that need a real
// index compare it with kSessionPeerIndexCount.
uint32_t LocalIndex() {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  return peerKeys != nullptr ? peerKeys->localKey : 0xFFFFFFFFu;
}

bool IsMember(const MembershipManager* membership, uint32_t index) {
  return index < kSessionPeerIndexCount && membership->members[index].link != nullptr;
}

// Writes the seat and its record in the key table together. A key that already has a record is
// updated in place, so seating a member twice leaves one record.
void SetMember(MembershipManager* membership, uint32_t index, const LoopbackMember& member) {
  if (index >= kSessionPeerIndexCount) return;
  membership->members[index] = member;
  if (PeerKeyTable* peerKeys = GetPeerKeyTable()) {
    // The member's key is its index; the handle is index + 1 (never 0).
    const int32_t at = PeerKeysIndexOfKey(peerKeys, index);
    if (at >= 0) {
      peerKeys->table.data[at].associatedWord = index + 1;
      PeerAddressCopy(&peerKeys->table.data[at].address, &member.address);
    } else {
      PeerKeyRecord record;
      record.key = index;
      PeerAddressCopy(&record.address, &member.address);
      record.associatedWord = index + 1;
      PeerKeysAddRecord(peerKeys, &record);
    }
  }
}

void ClearMember(MembershipManager* membership, uint32_t index) {
  if (index >= kSessionPeerIndexCount) return;
  membership->members[index] = LoopbackMember{};
  if (PeerKeyTable* peerKeys = GetPeerKeyTable()) PeerKeysRemoveRecord(peerKeys, index);
}

void ClearMembers(MembershipManager* membership) {
  for (uint32_t i = 0; i < kSessionPeerIndexCount; ++i) ClearMember(membership, i);
}

template <typename Call>
uint32_t Notify(Call call) {
  return PeerSlotsNotify(GetPeerSlotBroadcaster(), call);
}

LoopbackMember MemberOf(MembershipManager* link, const PeerAddress& address,
                        const std::vector<uint8_t>& record) {
  LoopbackMember m;
  m.link = link;
  m.address = address;
  // A record longer than a message block is dropped whole instead of cut; the member is seated
  // with size 0.
  m.recordSize = uint32_t(record.size() <= kMessageBlockBytes ? record.size() : 0);
  if (m.recordSize != 0) OnlineMemCopy(m.record, record.data(), m.recordSize);
  return m;
}

// Runs on the side that was asked. It settles who is host, picks a seat, asks the sinks, fetches
// the local user block, and only then seats the joiner and answers. A refusal at one of these
// points goes back to the joiner as an event with its reason.
void HandleJoinRequest(MembershipManager* host, LoopbackEvent& event) {
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  MembershipManager* joiner = event.from;
  const bool self = joiner == host;
  const bool isHost = peerKeys != nullptr && peerKeys->localKey != 0xFFFFFFFFu &&
                      peerKeys->localKey == peerKeys->announcedKey;
  auto refuse = [&](uint32_t reason) {
    LoopbackEvent answer;
    answer.kind = LoopbackEventKind::kJoinRefused;
    answer.from = host;
    answer.value = reason;
    Push(joiner, std::move(answer));
  };
  if (peerKeys == nullptr) return refuse(0x20000002);
  if (self && !isHost) {
    // The console that joins its own session becomes its host, index 0.
    peerKeys->localKey = 0;
    peerKeys->announcedKey = 0;
    SetMember(host, 0, MemberOf(host, host->localAddress, {}));
  } else if (!isHost) {
    return refuse(0x20000001);
  }
  // A console joining itself uses the seat it already holds as host. Another console gets the
  // lowest free one: with seats 0 and 1 taken it becomes 2.
  uint32_t peer = peerKeys->localKey;
  if (!self) {
    peer = kSessionPeerIndexCount;
    for (uint32_t i = 0; i < kSessionPeerIndexCount; ++i) {
      if (!IsMember(host, i)) {
        peer = i;
        break;
      }
    }
    if (peer == kSessionPeerIndexCount) return refuse(0x20000003);
  }
  uint32_t refused = 0;
  uint32_t reason = 0;
  uint32_t count = uint32_t(event.second.size());
  const uint32_t handled = Notify([&](PeerSlotSink* s) {
    return s->OnJoinRequest(peer, &refused, &reason, event.second.empty() ? nullptr : event.second.data(),
                            &count);
  });
  // Both an unanswered request and an explicit refusal end the join. A reason the sink left at 0
  // is replaced, so the joiner always receives a nonzero reason.
  if (!handled || refused) return refuse(reason != 0 ? reason : 0x20000001);
  uint8_t block[1024] = {};
  uint32_t blockLength = 0;
  if (!Notify([&](PeerSlotSink* s) { return s->ProvideLocalUserBlock(block, &blockLength, sizeof block); }))
    return refuse(0x20000001);
  const LoopbackMember member = MemberOf(joiner, event.address, event.first);
  // The joiner is seated before the answer is built, so the copied member list already contains
  // the joiner and it can announce itself from that list.
  SetMember(host, peer, member);
  LoopbackEvent answer;
  answer.kind = LoopbackEventKind::kJoinAccepted;
  answer.from = host;
  answer.value = peer;
  answer.hostIndex = peerKeys->localKey;
  answer.members.assign(host->members, host->members + kSessionPeerIndexCount);
  answer.first.assign(block, block + blockLength);
  Push(joiner, std::move(answer));
  for (uint32_t i = 0; i < kSessionPeerIndexCount; ++i) {
    MembershipManager* other = host->members[i].link;
    // The joiner learns the whole list from its answer and the host already holds the seat, so
    // only the remaining members need the news.
    if (other == nullptr || other == host || other == joiner) continue;
    LoopbackEvent joined;
    joined.kind = LoopbackEventKind::kMemberJoined;
    joined.from = host;
    joined.peer = peer;
    joined.members.push_back(member);
    Push(other, std::move(joined));
  }
  // A console that joined itself is left out because HandleJoinAccepted announces every seat, its
  // own included; notifying here as well would report it twice.
  if (!self) Notify([&](PeerSlotSink* s) { return s->OnPeerSlotReady(peer); });
}

void HandleJoinAccepted(MembershipManager* membership, LoopbackEvent& event) {
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  // An answer counts only while a join is under way. TransportBridgeCloseSession clears joining,
  // so an acceptance that arrives after the session was closed is ignored.
  if (peerKeys == nullptr || !membership->joining) return;
  membership->joining = 0;
  peerKeys->localKey = event.value;
  peerKeys->announcedKey = event.hostIndex;
  for (uint32_t i = 0; i < kSessionPeerIndexCount && i < event.members.size(); ++i) {
    // The host's list replaces the local one seat by seat; seats empty on the host are cleared
    // here too, so members of an earlier session do not linger.
    if (event.members[i].link != nullptr)
      SetMember(membership, i, event.members[i]);
    else
      ClearMember(membership, i);
  }
  membership->sendEnable = 1;
  membership->transportState = 7;
  uint32_t count = uint32_t(event.first.size());
  // The sinks get the host's block first, then one notice per member, and OnJoinConnected last,
  // when seats, keys and sendEnable are already in place.
  Notify([&](PeerSlotSink* s) {
    return s->StoreHostUserBlock(event.first.empty() ? nullptr : event.first.data(), &count);
  });
  // Every member is announced, the local console included.
  for (uint32_t i = 0; i < kSessionPeerIndexCount; ++i) {
    if (IsMember(membership, i)) Notify([&](PeerSlotSink* s) { return s->OnPeerSlotReady(i); });
  }
  Notify([&](PeerSlotSink* s) { return s->OnJoinConnected(); });
}

void HandleEvent(MembershipManager* membership, LoopbackEvent& event) {
  switch (event.kind) {
    case LoopbackEventKind::kJoinRequest:
      HandleJoinRequest(membership, event);
      break;
    case LoopbackEventKind::kJoinAccepted:
      HandleJoinAccepted(membership, event);
      break;
    case LoopbackEventKind::kJoinRefused:
      membership->joining = 0;
      Notify([&](PeerSlotSink* s) { return s->OnJoinFailed(event.value); });
      break;
    case LoopbackEventKind::kMemberJoined:
      if (!event.members.empty()) SetMember(membership, event.peer, event.members.front());
      Notify([&](PeerSlotSink* s) { return s->OnPeerSlotReady(event.peer); });
      break;
    case LoopbackEventKind::kMemberLeft:
      // A member can be reported gone twice, for example when it closes its session and is then
      // cut off. The second event finds the seat empty and stops here, so OnPeerLeft is called
      // once.
      if (!IsMember(membership, event.peer)) break;
      ClearMember(membership, event.peer);
      Notify([&](PeerSlotSink* s) { return s->OnPeerLeft(event.peer); });
      break;
    case LoopbackEventKind::kHostChanged:
      if (PeerKeyTable* peerKeys = GetPeerKeyTable()) peerKeys->announcedKey = event.peer;
      Notify([&](PeerSlotSink* s) { return s->OnHostSlot(event.peer); });
      break;
    case LoopbackEventKind::kMessage:
      Notify([&](PeerSlotSink* s) { return s->OnPeerMessage(event.peer, &event.message); });
      break;
    case LoopbackEventKind::kClosed:
      // Seats and keys are emptied before the sinks are told, so a sink that asks for the members
      // during OnSessionClosed finds none.
      ClearMembers(membership);
      if (PeerKeyTable* peerKeys = GetPeerKeyTable()) {
        peerKeys->localKey = 0xFFFFFFFFu;
        peerKeys->announcedKey = 0xFFFFFFFFu;
      }
      Notify([&](PeerSlotSink* s) { return s->OnSessionClosed(); });
      break;
  }
}

uint32_t SendMessageTo(MembershipManager* membership, uint32_t peer, const MessageBuffer* buffer) {
  if (membership->cutOff || peer >= kSessionPeerIndexCount) return 0;
  MembershipManager* to = membership->members[peer].link;
  if (to == nullptr) return 0;
  LoopbackEvent event;
  event.kind = LoopbackEventKind::kMessage;
  event.from = membership;
  // The receiver knows the sender by its seat, not by its pointer. A message to the console's own
  // seat takes the same way and waits in its own inbox for an update.
  event.peer = LocalIndex();
  event.message = *buffer;
  Push(to, std::move(event));
  return 1;
}

}  // namespace

MembershipManager::MembershipManager() {
  // The instance's own address: the IPv4 of net_ip at bytes 4..7 and 1000 at
  // bytes 8..9 (instances on one IP share it), the port base as the port.
  uint32_t ip = 0x7F000001u;
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (std::sscanf(FLAGS_net_ip_storage_().c_str(), "%u.%u.%u.%u", &a, &b, &c, &d) == 4)
    ip = (a & 0xFF) << 24 | (b & 0xFF) << 16 | (c & 0xFF) << 8 | (d & 0xFF);
  StoreBE32(localAddress.block + 4, ip);
  StoreBE16(localAddress.block + 8, 1000);
  localAddress.port = uint16_t(FLAGS_net_port_base_storage_());
  Register(this);
  ClearTriple(&exchangeTimer);
  if (NetworkCoreManager* core = GetNetworkCoreManager()) {
    NetworkCoreClearTableRef(core);
    NetworkListenersForwardB(core, this);
  }
}

MembershipManager::~MembershipManager() {
  // The reset comes first and empties the session, but it keeps the storage of links,
  // networkMembers and departedKeys and does not touch pairs, so these are freed below.
  ResetSession(this);
  if (NetworkCoreManager* core = GetNetworkCoreManager()) NetworkListenersForwardA(core, this);
  Unregister(this);
  LinkVectorFree(&links);
  PtrVectorFree(&networkMembers);
  PtrVectorFree(&ackKeys);
  PtrVectorFree(&pairs);
  MemberInfoListClear(&memberInfos);
  PtrVectorFree(&departedKeys);
}

uint32_t MembershipManager::NotifyPeerEvent(int32_t key, uint32_t code) {
  // Only a session that runs on the links hears it (the loopback keeps its
  // members itself).
  if (links.count != 0 && key >= 0) OnConnectionEnded(this, uint32_t(key), code);
  return 0;
}

// Returns the link session to its starting values. Destroying the links brings their count to 0,
// and from then on the bridge calls go to the loopback. The loopback's own state (members, inbox,
// joining, sendEnable, cutOff) and the pairs are not touched, so resetting a link session does not
// clear them.
void ResetSession(MembershipManager* manager) {
  DestroyLinksInPlace(&manager->links);
  manager->session.Reset();
  manager->state = kExchangeIdle;
  ClearTriple(&manager->exchangeTimer);
  manager->refuseReason = 0;
  manager->joiningKey = -1;
  manager->joined = 0;
  manager->addressTableBuilt = 0;
  manager->ownJoinPending = 0;
  manager->departedKeys.count = 0;
  AddressTableClearRows(&manager->addressTable);
  NetworkCoreClearTableRef(GetNetworkCoreManager());
  MemberInfoListClear(&manager->memberInfos);
  manager->slotAssigned = 0;
  std::memset(manager->hostBlob, 0, sizeof manager->hostBlob);
  manager->hostBlobLength = 0;
  manager->announcePending = 0;
  manager->assignableSlots = 0;
  manager->joinRefused = 0;
  manager->remoteLinkUp = 0;
  PtrVectorFree(&manager->ackKeys);
  manager->networkMembers.count = 0;
  manager->heldCount = 0;
  manager->handoverKey = -1;
}

MembershipManager* CreateMembershipManager(uint32_t) {
  // A repeated call hands back the existing manager as it is, without a reset, so a running
  // session is not disturbed. After a failed allocation the slot is still null and a later call
  // tries again.
  if (gMembershipManager.value != nullptr) return gMembershipManager.value;
  gMembershipManager.value = OnlineNew<MembershipManager>(3);
  if (gMembershipManager.value != nullptr) ResetSession(gMembershipManager.value);
  return gMembershipManager.value;
}

void DestroyMembershipManager() { OnlineDestroySingleton(gMembershipManager.value); }

MembershipManager* GetMembershipManager() { return gMembershipManager.value; }

void MembershipSetLocalAddress(MembershipManager* membership, const PeerAddress* address) {
  PeerAddressCopy(&membership->localAddress, address);
}

void MembershipSetHandoverKey(MembershipManager* membership, int32_t key) {
  if (membership != nullptr) membership->handoverKey = key;
}

// Simulates the loss of a console without its cooperation. The others are searched for seats that
// point to it, and each gets a leave event for the seat number it uses itself. The lost console
// gets no event: its queue is emptied, and Push drops whatever is sent to it afterwards.
void MembershipLoopbackCut(MembershipManager* membership) {
  for (MembershipManager* other : gLoopbackRegistry) {
    if (other == nullptr || other == membership) continue;
    for (uint32_t i = 0; i < kSessionPeerIndexCount; ++i) {
      if (other->members[i].link != membership) continue;
      LoopbackEvent left;
      left.kind = LoopbackEventKind::kMemberLeft;
      left.peer = i;
      Push(other, std::move(left));
    }
  }
  membership->cutOff = 1;
  membership->inbox.clear();
}

// ---------------------------------------------------------------------------
// The bridge's forwards that reach the membership manager: to the session
// on the manager's links while one runs, else to the loopback.

namespace {

// Accepts null, which lets the bridge functions ask this first and test the manager only on the
// loopback path.
bool SessionOnLinks(const MembershipManager* membership) {
  return membership != nullptr && membership->links.count != 0;
}

// Read when a join starts. The other bridge calls go by the number of links, so changing the road
// does not move a session that is already running.
std::atomic<uint32_t> gSessionRoad{uint32_t(SessionRoad::kLoopback)};

}  // namespace

void SetSessionRoad(SessionRoad road) { gSessionRoad.store(uint32_t(road)); }

SessionRoad GetSessionRoad() { return SessionRoad(gSessionRoad.load()); }

void SessionParamsFromJoinRecord(const PeerRecord* record, SessionParams* out) {
  out->Reset();
  PeerAddressCopy(&out->hostAddress, &record->hostAddress.address);
  PeerAddressCopy(&out->localAddress, &record->targetAddress.address);
  // The console's own network address and the session's host address are
  // the same record when this console hosts (the port is not part of it).
  out->isHost = PeerAddressBlockEquals(&record->hostAddress.address, record->targetAddress.address.block);
  out->slotCount = record->peerCount;
  std::memcpy(out->sessionId, record->id.bytes, sizeof out->sessionId);
  std::memcpy(out->sessionKey, record->key.bytes, sizeof out->sessionKey);
  // The length is settled before the copy: a blob longer than a message block counts as empty, so
  // the copy below cannot run past memberBlob. The request blob is treated the same way.
  out->memberBlobLength = record->firstLength <= kMessageBlockBytes ? record->firstLength : 0;
  std::memcpy(out->memberBlob, record->firstBlock, out->memberBlobLength);
  out->requestBlobLength = record->secondLength <= kMessageBlockBytes ? record->secondLength : 0;
  std::memcpy(out->requestBlob, record->secondBlock, out->requestBlobLength);
}

uint32_t TransportBridgeBeginSession(TransportBridge*, const SessionParams* params) {
  MembershipManager* membership = GetMembershipManager();
  if (membership == nullptr || params == nullptr) return 0;
  // One session at a time: a session that was left, or whose own join was
  // refused, makes room for the next.
  if (SessionOnLinks(membership)) {
    // A session that is still leaving, in kExchangeLeaving, also refuses the new one unless its
    // own join was refused.
    if (membership->state != kExchangeLeft && membership->joinRefused == 0) return 0;
    ResetSession(membership);
  }
  return NetSessionPhaseA(membership, params);
}

uint32_t TransportBridgeAddPair(TransportBridge*, uint32_t key, uint32_t value) {
  MembershipManager* membership = GetMembershipManager();
  return membership != nullptr ? AddPair(membership, key, value) : 0;
}

void TransportBridgeClearPairs(TransportBridge*) {
  if (MembershipManager* membership = GetMembershipManager()) ClearPairs(membership);
}

uint32_t TransportBridgeStartSessionNetwork(TransportBridge*) {
  MembershipManager* membership = GetMembershipManager();
  return membership != nullptr ? StartSessionNetwork(membership) : 0;
}

uint32_t TransportBridgeSendTo(TransportBridge*, uint32_t peer, const MessageBuffer* buffer) {
  MembershipManager* membership = GetMembershipManager();
  if (SessionOnLinks(membership) && buffer != nullptr) {
    // The member sends take a buffer they may change, while the bridge's caller passes a const
    // one, so they work on a copy. On links a message to the own key is delivered within this
    // call; on the loopback it waits in the inbox.
    MessageBuffer copy = *buffer;
    return SendToMember(membership, peer, &copy);
  }
  return membership != nullptr && buffer != nullptr ? SendMessageTo(membership, peer, buffer) : 0;
}

uint32_t TransportBridgeSendHost(TransportBridge* bridge, const MessageBuffer* buffer) {
  MembershipManager* membership = GetMembershipManager();
  if (SessionOnLinks(membership) && buffer != nullptr) {
    MessageBuffer copy = *buffer;
    return SendToHost(membership, &copy);
  }
  // Goes to the seat of the announced host. An announced key outside the seats, as after a close,
  // makes SendMessageTo return 0.
  return TransportBridgeSendTo(bridge, GetPeerKeysAnnouncedKey(), buffer);
}

uint32_t TransportBridgeSendAll(TransportBridge*, const MessageBuffer* buffer) {
  MembershipManager* membership = GetMembershipManager();
  if (SessionOnLinks(membership) && buffer != nullptr) {
    MessageBuffer copy = *buffer;
    return SendToAllMembers(membership, &copy);
  }
  if (membership == nullptr || buffer == nullptr || membership->cutOff) return 0;
  const uint32_t local = LocalIndex();
  for (uint32_t i = 0; i < kSessionPeerIndexCount; ++i) {
    // The loopback leaves out the local console, whereas SendToAllMembers on links also delivers
    // the message locally. The result is 1 even when there is no other member.
    if (i != local && IsMember(membership, i)) SendMessageTo(membership, i, buffer);
  }
  return 1;
}

uint32_t TransportBridgeSendList(TransportBridge* bridge, const WordArray* peers,
                                 const MessageBuffer* buffer) {
  if (peers == nullptr) return 0;
  MembershipManager* membership = GetMembershipManager();
  if (SessionOnLinks(membership) && buffer != nullptr) {
    MessageBuffer copy = *buffer;
    return SendToMemberList(membership, peers, &copy);
  }
  uint32_t sent = 1;
  // One failed peer makes the result 0 but does not stop the loop, so the others still get the
  // message. An empty list gives 1. On links a full member refuses the whole list before anything
  // is sent.
  for (uint32_t i = 0; i < peers->count; ++i) sent &= TransportBridgeSendTo(bridge, peers->data[i], buffer);
  return sent;
}

uint32_t TransportBridgeCanTransmit(TransportBridge*) {
  const MembershipManager* membership = GetMembershipManager();
  // Each road has its own mark: joined is set by FinishJoinExchange, sendEnable by
  // HandleJoinAccepted.
  if (SessionOnLinks(membership)) return membership->joined != 0 ? 1 : 0;
  return membership != nullptr && membership->sendEnable != 0 && !membership->cutOff ? 1 : 0;
}

uint32_t TransportBridgeCanSendTo(TransportBridge*, uint32_t peer, uint32_t minimumPercent) {
  // A loopback link always has all of its capacity.
  const MembershipManager* membership = GetMembershipManager();
  if (minimumPercent > 100 || membership == nullptr) return 0;
  if (SessionOnLinks(membership)) return MemberSendSpaceAtLeast(membership, peer, minimumPercent);
  return IsMember(membership, peer) ? 1 : 0;
}

uint32_t TransportBridgeCanSendHost(TransportBridge* bridge, uint32_t minimumPercent) {
  const MembershipManager* membership = GetMembershipManager();
  if (SessionOnLinks(membership))
    return minimumPercent > 100 ? 0 : HostSendSpaceAtLeast(membership, minimumPercent);
  return TransportBridgeCanSendTo(bridge, GetPeerKeysAnnouncedKey(), minimumPercent);
}

uint32_t TransportBridgeCanSendAll(TransportBridge*, uint32_t minimumPercent) {
  const MembershipManager* membership = GetMembershipManager();
  if (minimumPercent > 100 || membership == nullptr) return 0;
  if (SessionOnLinks(membership)) return AllMembersSendSpaceAtLeast(membership, minimumPercent);
  return 1;
}

// On the loopback the others are told at once, while this console only queues its own kClosed
// event. Until an update handles that event its seats and keys remain, so they can still be read
// after this call.
uint32_t TransportBridgeCloseSession(TransportBridge*) {
  MembershipManager* membership = GetMembershipManager();
  if (membership == nullptr) return 1;
  if (SessionOnLinks(membership)) return BeginLeave(membership);
  const uint32_t local = LocalIndex();
  for (uint32_t i = 0; i < kSessionPeerIndexCount; ++i) {
    MembershipManager* other = membership->members[i].link;
    if (other == nullptr || other == membership || local >= kSessionPeerIndexCount) continue;
    LoopbackEvent left;
    left.kind = LoopbackEventKind::kMemberLeft;
    left.from = membership;
    left.peer = local;
    Push(other, std::move(left));
  }
  membership->sendEnable = 0;
  // Makes HandleJoinAccepted ignore an acceptance that is still on its way.
  membership->joining = 0;
  membership->transportState = 18;
  LoopbackEvent closed;
  closed.kind = LoopbackEventKind::kClosed;
  Push(membership, std::move(closed));
  return 1;
}

uint32_t TransportBridgeBecomeHost(TransportBridge*) {
  MembershipManager* membership = GetMembershipManager();
  PeerKeyTable* peerKeys = GetPeerKeyTable();
  if (peerKeys == nullptr) return 1;
  // The key table names the new host before anyone is told. On the loopback the sinks, the local
  // ones included, hear of it through a queued kHostChanged event.
  peerKeys->announcedKey = peerKeys->localKey;
  if (SessionOnLinks(membership)) {
    AnnounceSelfAsHost(membership);
    return 1;
  }
  if (membership != nullptr) {
    for (uint32_t i = 0; i < kSessionPeerIndexCount; ++i) {
      MembershipManager* other = membership->members[i].link;
      if (other == nullptr || other == membership) continue;
      LoopbackEvent changed;
      changed.kind = LoopbackEventKind::kHostChanged;
      changed.peer = peerKeys->localKey;
      Push(other, std::move(changed));
    }
    LoopbackEvent local;
    local.kind = LoopbackEventKind::kHostChanged;
    local.peer = peerKeys->localKey;
    Push(membership, std::move(local));
  }
  return 1;
}

// On the loopback a result of 1 means only that the request was queued; the outcome comes later
// through OnJoinConnected or OnJoinFailed. The first block becomes the joiner's member record on
// the host, and the second is handed to the host's sinks with the request. When the target is the
// console's own address, the request lands in its own inbox and HandleJoinRequest makes it the
// host.
uint32_t TransportBridgeStartJoin(TransportBridge* bridge, const PeerRecord* record) {
  MembershipManager* membership = GetMembershipManager();
  if (membership == nullptr || record == nullptr) return 0;
  if (GetSessionRoad() == SessionRoad::kLinks) {
    SessionParams params;
    SessionParamsFromJoinRecord(record, &params);
    return TransportBridgeBeginSession(bridge, &params);
  }
  // One join at a time: joining stays set until the answer is handled or the session is closed.
  if (membership->cutOff || membership->joining) return 0;
  MembershipManager* host = FindByAddress(record->targetAddress.address);
  if (host == nullptr) return 0;
  LoopbackEvent request;
  request.kind = LoopbackEventKind::kJoinRequest;
  request.from = membership;
  request.address = membership->localAddress;
  request.first.assign(record->firstBlock, record->firstBlock + record->firstLength);
  request.second.assign(record->secondBlock, record->secondBlock + record->secondLength);
  membership->joining = 1;
  Push(host, std::move(request));
  return 1;
}

void TransportBridgeUpdate(TransportBridge*) {
  MembershipManager* membership = GetMembershipManager();
  if (membership == nullptr) return;
  if (SessionOnLinks(membership)) UpdateSession(membership);
  // Only the events queued before this frame's step: what the handlers send
  // back to this console waits for the next frame.
  size_t pending = membership->inbox.size();
  while (pending-- > 0 && !membership->inbox.empty() && GetMembershipManager() == membership) {
    // The event leaves the queue before it is handled, so a handler that empties the inbox, as
    // MembershipLoopbackCut does, does not destroy the event in use.
    LoopbackEvent event = std::move(membership->inbox.front());
    membership->inbox.pop_front();
    HandleEvent(membership, event);
  }
}

void TransportBridgeSetTimeLimit(TransportBridge*, uint32_t limit) {
  if (MembershipManager* membership = GetMembershipManager()) membership->timeLimit = limit;
}

void TransportBridgeSetLinkValue(TransportBridge*, uint32_t value) {
  if (MembershipManager* membership = GetMembershipManager()) membership->linkValue = value;
}

uint32_t TransportBridgeGetLinkDelay(TransportBridge*) {
  const MembershipManager* membership = GetMembershipManager();
  return membership != nullptr ? membership->delayFigure : 0;
}

uint32_t TransportBridgeGetPeerAddress(TransportBridge*, uint32_t peer, PeerAddress* out) {
  const MembershipManager* membership = GetMembershipManager();
  if (SessionOnLinks(membership) && out != nullptr) {
    // Looked up into a local first, so the caller's address keeps its value when the member is not
    // found.
    PeerAddress found;
    if (GetMemberAddress(membership, peer, &found) == 0) return 0;
    PeerAddressCopy(out, &found);
    return 1;
  }
  if (membership == nullptr || out == nullptr || !IsMember(membership, peer)) return 0;
  PeerAddressCopy(out, &membership->members[peer].address);
  return 1;
}

uint32_t TransportBridgeGetPeerRecordData(TransportBridge*, uint32_t peer, const uint8_t** data,
                                          uint32_t* size) {
  const MembershipManager* membership = GetMembershipManager();
  if (SessionOnLinks(membership)) return GetMemberBlob(membership, peer, data, size);
  if (membership == nullptr || !IsMember(membership, peer)) return 0;
  // The caller gets a pointer into the seat itself, not a copy; it holds only until SetMember or
  // ClearMember writes that seat again. A member without a record still returns 1, with size 0 and
  // null data.
  const LoopbackMember& m = membership->members[peer];
  *size = m.recordSize;
  *data = m.recordSize != 0 ? m.record : nullptr;
  return 1;
}

void TransportBridgeResetPeerStats(TransportBridge*) {
  if (NetworkCoreManager* core = GetNetworkCoreManager()) ClearNetworkCoreRecords(core);
}

// Counts no further than 2: begin, begin, end gives 0 from the end call, while a following begin
// and end give 1, because the end returns the mark to 0.
void TransportBridgeBeginResync(TransportBridge*) {
  if (MembershipManager* membership = GetMembershipManager())
    membership->resyncRunning = membership->resyncRunning == 0 ? 1 : 2;
}

void TransportBridgeReportPeerState(TransportBridge*, uint32_t, uint32_t) {}

uint32_t TransportBridgeEndResync(TransportBridge*) {
  MembershipManager* membership = GetMembershipManager();
  if (membership == nullptr) return 0;
  // A resynchronisation begun while one ran is not taken over.
  const uint32_t took = membership->resyncRunning == 1 ? 1 : 0;
  membership->resyncRunning = 0;
  return took;
}

uint32_t MembershipForward() {
  const MembershipManager* membership = GetMembershipManager();
  if (membership == nullptr) return 0;
  if (SessionOnLinks(membership)) return CountConfirmedMembers(membership);
  uint32_t n = 0;
  // The local console's own seat counts as well, so a console alone in the session it hosts gives
  // 1.
  for (uint32_t i = 0; i < kSessionPeerIndexCount; ++i) n += IsMember(membership, i) ? 1 : 0;
  return n;
}
