/*
 * Runs a session either over the membership manager's links, while it has any, or over an
 * in-process loopback that passes events between inboxes. The send and query calls test the link
 * count each time, so their callers need not know which road is in use. On the loopback,
 * ServiceCF4StartJoin queues a request at the host, HandleJoinRequest assigns an index, and the
 * answer comes back through the joiner's inbox. A queued event takes effect only when the receiver
 * runs ServiceCF4Update. Member changes are mirrored into the D14 key table and reported to the
 * D10 listeners.
 */
#include "online/session/service_manager_d18.h"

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

OnlineSingletonSlot<ServiceManagerD18> gServiceManagerD18;

// The loopback's address book: every live D18 of the process.
constexpr size_t kLoopbackInstances = 16;
// Holds plain pointers and owns nothing: the constructor enters an instance and the destructor
// takes it out.
std::array<ServiceManagerD18*, kLoopbackInstances> gLoopbackRegistry{};

// Takes the first empty slot. With all sixteen in use the instance gets none, and FindByAddress
// then cannot return it.
void Register(ServiceManagerD18* d18) {
  for (auto& slot : gLoopbackRegistry) {
    if (slot == nullptr) {
      slot = d18;
      return;
    }
  }
}

// Goes through the whole registry even after the slot is found, because the member tables of the
// other instances hold raw pointers to this one as well.
void Unregister(ServiceManagerD18* d18) {
  for (auto& slot : gLoopbackRegistry) {
    if (slot == d18) slot = nullptr;
    // No other transport keeps a link to a D18 that is gone.
    if (slot != nullptr) {
      for (LoopbackMember& m : slot->members) {
        if (m.link == d18) m.link = nullptr;
      }
    }
  }
}

ServiceManagerD18* FindByAddress(const PeerAddress& address) {
  for (ServiceManagerD18* d18 : gLoopbackRegistry) {
    if (d18 != nullptr && !d18->cutOff && PeerAddressEquals(&d18->localAddress, &address)) return d18;
  }
  return nullptr;
}

// An event for a null or cut-off receiver is dropped without a word to the sender. Otherwise it
// only joins the inbox; the receiver's state changes when its own update takes the event out.
void Push(ServiceManagerD18* to, LoopbackEvent&& event) {
  if (to != nullptr && !to->cutOff) to->inbox.push_back(std::move(event));
}

// Without a D14, or outside a session, this is 0xFFFFFFFF, which matches no member index.
// ServiceCF4CloseSession checks for that before it names itself as the member that left.
uint32_t LocalIndex() {
  const ServiceManagerD14* d14 = GetServiceManagerD14();
  return d14 != nullptr ? d14->localKey : 0xFFFFFFFFu;
}

// A non-null link is what marks an entry as taken, so the bounds test has to come first and no
// entry may be filled without a link.
bool IsMember(const ServiceManagerD18* d18, uint32_t index) {
  return index < kSessionPeerIndexCount && d18->members[index].link != nullptr;
}

// Keeps the loopback table and the D14 table in step. A key that D14 already knows has its handle
// and address overwritten in place, so setting the same index twice adds no second record. Index
// 3, for example, is stored under key 3 with handle 4.
void SetMember(ServiceManagerD18* d18, uint32_t index, const LoopbackMember& member) {
  if (index >= kSessionPeerIndexCount) return;
  d18->members[index] = member;
  if (ServiceManagerD14* d14 = GetServiceManagerD14()) {
    // The member's key is its index; the handle is index + 1 (never 0).
    const int32_t at = ServiceD14IndexOfKey(d14, index);
    if (at >= 0) {
      d14->table.data[at].associatedWord = index + 1;
      PeerAddressCopy(&d14->table.data[at].address, &member.address);
    } else {
      PeerKeyRecord record;
      record.key = index;
      PeerAddressCopy(&record.address, &member.address);
      record.associatedWord = index + 1;
      ServiceD14AddRecord(d14, &record);
    }
  }
}

// Undoes both halves of SetMember. The blank entry has no link, so IsMember turns false and the
// index can be given to the next joiner.
void ClearMember(ServiceManagerD18* d18, uint32_t index) {
  if (index >= kSessionPeerIndexCount) return;
  d18->members[index] = LoopbackMember{};
  if (ServiceManagerD14* d14 = GetServiceManagerD14()) ServiceD14RemoveRecord(d14, index);
}

void ClearMembers(ServiceManagerD18* d18) {
  for (uint32_t i = 0; i < kSessionPeerIndexCount; ++i) ClearMember(d18, i);
}

// Join handling reads the result: 0 from the join request or from the user block leads to a
// refusal. The other callers ignore it.
template <typename Call>
uint32_t Notify(Call call) {
  return ServiceD10Notify(GetServiceManagerD10(), call);
}

// A record longer than kMessageBlockBytes is dropped whole, not cut short: its size becomes 0 and
// the member is still made.
LoopbackMember MemberOf(ServiceManagerD18* link, const PeerAddress& address,
                        const std::vector<uint8_t>& record) {
  LoopbackMember m;
  m.link = link;
  m.address = address;
  m.recordSize = uint32_t(record.size() <= kMessageBlockBytes ? record.size() : 0);
  if (m.recordSize != 0) OnlineMemCopy(m.record, record.data(), m.recordSize);
  return m;
}

// Runs on the console that is asked. It settles who hosts, finds an index, lets the listeners
// refuse, and only then enters the joiner and sends the answers. Each refusal returns early with a
// reason, queued to the joiner as kJoinRefused.
void HandleJoinRequest(ServiceManagerD18* host, LoopbackEvent& event) {
  ServiceManagerD14* d14 = GetServiceManagerD14();
  ServiceManagerD18* joiner = event.from;
  const bool self = joiner == host;
  const bool isHost = d14 != nullptr && d14->localKey != 0xFFFFFFFFu && d14->localKey == d14->announcedKey;
  auto refuse = [&](uint32_t reason) {
    LoopbackEvent answer;
    answer.kind = LoopbackEventKind::kJoinRefused;
    answer.from = host;
    answer.value = reason;
    Push(joiner, std::move(answer));
  };
  if (d14 == nullptr) return refuse(0x20000002);
  // localKey and announcedKey both become 0 here, which is also what makes the isHost test hold
  // for later requests from other consoles.
  if (self && !isHost) {
    // The console that joins its own session becomes its host, index 0.
    d14->localKey = 0;
    d14->announcedKey = 0;
    SetMember(host, 0, MemberOf(host, host->localAddress, {}));
  } else if (!isHost) {
    return refuse(0x20000001);
  }
  // A console joining itself keeps its own index. Another joiner gets the lowest free one: with
  // members at 0, 1 and 3 it becomes 2, and an index freed by a leaver is used again.
  uint32_t peer = d14->localKey;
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
  // The request counts as refused when no listener handled it or when one set the flag. A refusal
  // without a reason of its own is sent as 0x20000001, so the joiner does not get 0.
  if (!handled || refused) return refuse(reason != 0 ? reason : 0x20000001);
  uint8_t block[1024] = {};
  uint32_t blockLength = 0;
  if (!Notify([&](PeerSlotSink* s) { return s->ProvideLocalUserBlock(block, &blockLength, sizeof block); }))
    return refuse(0x20000001);
  // The joiner must be in the table before the answer copies it, since the joiner builds its whole
  // member list from that copy and would otherwise miss itself.
  const LoopbackMember member = MemberOf(joiner, event.address, event.first);
  SetMember(host, peer, member);
  LoopbackEvent answer;
  answer.kind = LoopbackEventKind::kJoinAccepted;
  answer.from = host;
  answer.value = peer;
  answer.hostIndex = d14->localKey;
  answer.members.assign(host->members, host->members + kSessionPeerIndexCount);
  answer.first.assign(block, block + blockLength);
  Push(joiner, std::move(answer));
  // The host and the joiner are skipped because they learn of the new member in other ways: the
  // host from the OnPeerSlotReady call below, the joiner from the acceptance.
  for (uint32_t i = 0; i < kSessionPeerIndexCount; ++i) {
    ServiceManagerD18* other = host->members[i].link;
    if (other == nullptr || other == host || other == joiner) continue;
    LoopbackEvent joined;
    joined.kind = LoopbackEventKind::kMemberJoined;
    joined.from = host;
    joined.peer = peer;
    joined.members.push_back(member);
    Push(other, std::move(joined));
  }
  // When the host joins itself, its slots are announced by HandleJoinAccepted once its own
  // acceptance arrives; announcing here too would report the slot twice.
  if (!self) Notify([&](PeerSlotSink* s) { return s->OnPeerSlotReady(peer); });
}

// An acceptance counts only while a join is pending. ServiceCF4CloseSession clears joining, so an
// answer that arrives after the close is ignored and does not bring the session back.
void HandleJoinAccepted(ServiceManagerD18* d18, LoopbackEvent& event) {
  ServiceManagerD14* d14 = GetServiceManagerD14();
  if (d14 == nullptr || !d18->joining) return;
  d18->joining = 0;
  d14->localKey = event.value;
  d14->announcedKey = event.hostIndex;
  // Overwrites the whole table with the host's view: indexes the host has empty are cleared here
  // too, so no member of an earlier session stays behind.
  for (uint32_t i = 0; i < kSessionPeerIndexCount && i < event.members.size(); ++i) {
    if (event.members[i].link != nullptr)
      SetMember(d18, i, event.members[i]);
    else
      ClearMember(d18, i);
  }
  // Sending is opened and the host's block stored before any slot is announced, so a listener that
  // reacts to a slot finds ServiceCF4CanTransmit already true. OnJoinConnected comes last, when
  // all members are known.
  d18->sendEnable = 1;
  d18->transportState = 7;
  uint32_t count = uint32_t(event.first.size());
  Notify([&](PeerSlotSink* s) {
    return s->StoreHostUserBlock(event.first.empty() ? nullptr : event.first.data(), &count);
  });
  // Every member is announced, the local console included.
  for (uint32_t i = 0; i < kSessionPeerIndexCount; ++i) {
    if (IsMember(d18, i)) Notify([&](PeerSlotSink* s) { return s->OnPeerSlotReady(i); });
  }
  Notify([&](PeerSlotSink* s) { return s->OnJoinConnected(); });
}

// Tables and keys are brought up to date before the listeners are told, so a listener that looks
// up the host or a member from inside its callback sees the new state.
void HandleEvent(ServiceManagerD18* d18, LoopbackEvent& event) {
  switch (event.kind) {
    case LoopbackEventKind::kJoinRequest:
      HandleJoinRequest(d18, event);
      break;
    case LoopbackEventKind::kJoinAccepted:
      HandleJoinAccepted(d18, event);
      break;
    case LoopbackEventKind::kJoinRefused:
      d18->joining = 0;
      Notify([&](PeerSlotSink* s) { return s->OnJoinFailed(event.value); });
      break;
    case LoopbackEventKind::kMemberJoined:
      if (!event.members.empty()) SetMember(d18, event.peer, event.members.front());
      Notify([&](PeerSlotSink* s) { return s->OnPeerSlotReady(event.peer); });
      break;
    case LoopbackEventKind::kMemberLeft:
      // A second notice for the same index stops here, so the listeners hear of a departure once
      // even if the member both closed and was cut off.
      if (!IsMember(d18, event.peer)) break;
      ClearMember(d18, event.peer);
      Notify([&](PeerSlotSink* s) { return s->OnPeerLeft(event.peer); });
      break;
    case LoopbackEventKind::kHostChanged:
      if (ServiceManagerD14* d14 = GetServiceManagerD14()) d14->announcedKey = event.peer;
      Notify([&](PeerSlotSink* s) { return s->OnHostSlot(event.peer); });
      break;
    case LoopbackEventKind::kMessage:
      Notify([&](PeerSlotSink* s) { return s->OnPeerMessage(event.peer, &event.message); });
      break;
    case LoopbackEventKind::kClosed:
      ClearMembers(d18);
      if (ServiceManagerD14* d14 = GetServiceManagerD14()) {
        d14->localKey = 0xFFFFFFFFu;
        d14->announcedKey = 0xFFFFFFFFu;
      }
      Notify([&](PeerSlotSink* s) { return s->OnSessionClosed(); });
      break;
  }
}

// The event carries the sender's index in peer, not the receiver's, and OnPeerMessage passes that
// on. A result of 1 means a link was there; Push may still drop the event if the receiver is cut
// off.
uint32_t SendMessageTo(ServiceManagerD18* d18, uint32_t peer, const MessageBuffer* buffer) {
  if (d18->cutOff || peer >= kSessionPeerIndexCount) return 0;
  ServiceManagerD18* to = d18->members[peer].link;
  if (to == nullptr) return 0;
  LoopbackEvent event;
  event.kind = LoopbackEventKind::kMessage;
  event.from = d18;
  event.peer = LocalIndex();
  event.message = *buffer;
  Push(to, std::move(event));
  return 1;
}

}  // namespace

ServiceManagerD18::ServiceManagerD18() {
  // The instance's own address: the IPv4 of net_ip at bytes 4..7 and 1000 at
  // bytes 8..9 (instances on one IP share it), the port base as the port.
  uint32_t ip = 0x7F000001u;
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (std::sscanf(FLAGS_net_ip_storage_().c_str(), "%u.%u.%u.%u", &a, &b, &c, &d) == 4)
    ip = (a & 0xFF) << 24 | (b & 0xFF) << 16 | (c & 0xFF) << 8 | (d & 0xFF);
  StoreBE32(localAddress.block + 4, ip);
  StoreBE16(localAddress.block + 8, 1000);
  localAddress.port = uint16_t(FLAGS_net_port_base_storage_());
  // Comes after the address is filled in, since the registry is searched by it.
  Register(this);
  ClearTriple(&exchangeTimer);
  if (NetworkCoreManager* core = GetNetworkCoreManager()) {
    NetworkCoreClearTableRef(core);
    ServiceCFCForwardB(core, this);
  }
}

// The session is reset first, while the lists it works on still exist; the storage behind them is
// released afterwards.
ServiceManagerD18::~ServiceManagerD18() {
  ResetSession(this);
  if (NetworkCoreManager* core = GetNetworkCoreManager()) ServiceCFCForwardA(core, this);
  Unregister(this);
  LinkVectorFree(&links);
  PtrVectorFree(&networkMembers);
  PtrVectorFree(&ackKeys);
  PtrVectorFree(&pairs);
  MemberInfoListClear(&memberInfos);
  PtrVectorFree(&departedKeys);
}

uint32_t ServiceManagerD18::NotifyPeerEvent(int32_t key, uint32_t code) {
  // Only a session that runs on the links hears it (the loopback keeps its
  // members itself).
  if (links.count != 0 && key >= 0) OnConnectionEnded(this, uint32_t(key), code);
  return 0;
}

// Puts the link session back to its starting values, with -1 for the joining and handover keys
// because 0 is a valid key. The pairs are kept, and so is the loopback's own state: its members,
// inbox, joining flag and transport state.
void ResetSession(ServiceManagerD18* manager) {
  DestroyLinksInPlace(&manager->links);
  manager->session.Reset();
  manager->state = 0;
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

// Returns the existing manager if there is one, and null if the allocation fails. The argument is
// not used.
ServiceManagerD18* CreateServiceManagerD18(uint32_t) {
  if (gServiceManagerD18.value != nullptr) return gServiceManagerD18.value;
  gServiceManagerD18.value = OnlineNew<ServiceManagerD18>(3);
  if (gServiceManagerD18.value != nullptr) ResetSession(gServiceManagerD18.value);
  return gServiceManagerD18.value;
}

void DestroyServiceManagerD18() { OnlineDestroySingleton(gServiceManagerD18.value); }

ServiceManagerD18* GetServiceManagerD18() { return gServiceManagerD18.value; }

void ServiceD18SetLocalAddress(ServiceManagerD18* d18, const PeerAddress* address) {
  PeerAddressCopy(&d18->localAddress, address);
}

void ServiceD18SetHandoverKey(ServiceManagerD18* d18, int32_t key) {
  if (d18 != nullptr) d18->handoverKey = key;
}

// Mimics a console dropping off the network. Every instance that lists this one gets a kMemberLeft
// with the index it has in that instance's table. Afterwards the cut instance can neither send,
// receive nor be found by address, and events still waiting in its inbox are lost.
void ServiceD18LoopbackCut(ServiceManagerD18* d18) {
  for (ServiceManagerD18* other : gLoopbackRegistry) {
    if (other == nullptr || other == d18) continue;
    for (uint32_t i = 0; i < kSessionPeerIndexCount; ++i) {
      if (other->members[i].link != d18) continue;
      LoopbackEvent left;
      left.kind = LoopbackEventKind::kMemberLeft;
      left.peer = i;
      Push(other, std::move(left));
    }
  }
  d18->cutOff = 1;
  d18->inbox.clear();
}

// ---------------------------------------------------------------------------
// The bridge's forwards that reach the membership manager: to the session
// on the manager's links while one runs, else to the loopback.

namespace {

bool SessionOnLinks(const ServiceManagerD18* d18) { return d18 != nullptr && d18->links.count != 0; }

// Consulted when a join starts. Changing it does not move a running session, because the other
// calls go by the link count.
std::atomic<uint32_t> gSessionRoad{uint32_t(SessionRoad::kLoopback)};

}  // namespace

void SetSessionRoad(SessionRoad road) { gSessionRoad.store(uint32_t(road)); }

SessionRoad GetSessionRoad() { return SessionRoad(gSessionRoad.load()); }

// Here targetAddress is taken as this console's own address, whereas the loopback branch of
// ServiceCF4StartJoin looks it up as the instance to join. A blob above kMessageBlockBytes is
// passed on as empty, which also bounds the copies.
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
  out->memberBlobLength = record->firstLength <= kMessageBlockBytes ? record->firstLength : 0;
  std::memcpy(out->memberBlob, record->firstBlock, out->memberBlobLength);
  out->requestBlobLength = record->secondLength <= kMessageBlockBytes ? record->secondLength : 0;
  std::memcpy(out->requestBlob, record->secondBlock, out->requestBlobLength);
}

uint32_t ServiceCF4BeginSession(ServiceManagerCF4*, const SessionParams* params) {
  ServiceManagerD18* d18 = GetServiceManagerD18();
  if (d18 == nullptr || params == nullptr) return 0;
  // One session at a time: a session that was left, or whose own join was
  // refused, makes room for the next.
  if (SessionOnLinks(d18)) {
    if (d18->state != kExchangeLeft && d18->joinRefused == 0) return 0;
    ResetSession(d18);
  }
  return BeginSession(d18, params);
}

uint32_t ServiceCF4AddPair(ServiceManagerCF4*, uint32_t key, uint32_t value) {
  ServiceManagerD18* d18 = GetServiceManagerD18();
  return d18 != nullptr ? AddPair(d18, key, value) : 0;
}

void ServiceCF4ClearPairs(ServiceManagerCF4*) {
  if (ServiceManagerD18* d18 = GetServiceManagerD18()) ClearPairs(d18);
}

uint32_t ServiceCF4StartSessionNetwork(ServiceManagerCF4*) {
  ServiceManagerD18* d18 = GetServiceManagerD18();
  return d18 != nullptr ? StartSessionNetwork(d18) : 0;
}

// The link road sends from a local copy, so the caller's buffer is left as it was.
uint32_t ServiceCF4SendTo(ServiceManagerCF4*, uint32_t peer, const MessageBuffer* buffer) {
  ServiceManagerD18* d18 = GetServiceManagerD18();
  if (SessionOnLinks(d18) && buffer != nullptr) {
    MessageBuffer copy = *buffer;
    return SendToMember(d18, peer, &copy);
  }
  return d18 != nullptr && buffer != nullptr ? SendMessageTo(d18, peer, buffer) : 0;
}

// On the loopback the host is whoever D14 announces. After a close that key is 0xFFFFFFFF, no
// valid index, so the send returns 0.
uint32_t ServiceCF4SendHost(ServiceManagerCF4* cf4, const MessageBuffer* buffer) {
  ServiceManagerD18* d18 = GetServiceManagerD18();
  if (SessionOnLinks(d18) && buffer != nullptr) {
    MessageBuffer copy = *buffer;
    return SendToHost(d18, &copy);
  }
  return ServiceCF4SendTo(cf4, GetD14AnnouncedKey(), buffer);
}

uint32_t ServiceCF4SendAll(ServiceManagerCF4*, const MessageBuffer* buffer) {
  ServiceManagerD18* d18 = GetServiceManagerD18();
  if (SessionOnLinks(d18) && buffer != nullptr) {
    MessageBuffer copy = *buffer;
    return SendToAllMembers(d18, &copy);
  }
  // The result tells only that sending was possible: it is 1 with no other members too, and the
  // results of the single sends are not looked at.
  if (d18 == nullptr || buffer == nullptr || d18->cutOff) return 0;
  const uint32_t local = LocalIndex();
  for (uint32_t i = 0; i < kSessionPeerIndexCount; ++i) {
    if (i != local && IsMember(d18, i)) SendMessageTo(d18, i, buffer);
  }
  return 1;
}

uint32_t ServiceCF4SendList(ServiceManagerCF4* cf4, const WordArray* peers, const MessageBuffer* buffer) {
  if (peers == nullptr) return 0;
  ServiceManagerD18* d18 = GetServiceManagerD18();
  if (SessionOnLinks(d18) && buffer != nullptr) {
    MessageBuffer copy = *buffer;
    return SendToMemberList(d18, peers, &copy);
  }
  // One failure turns the result to 0 but does not stop the loop. For peers 1, 5 and 2 with no
  // member at 5, the result is 1 & 0 & 1 = 0, yet 1 and 2 still get the message. An empty list
  // returns 1.
  uint32_t sent = 1;
  for (uint32_t i = 0; i < peers->count; ++i) sent &= ServiceCF4SendTo(cf4, peers->data[i], buffer);
  return sent;
}

uint32_t ServiceCF4CanTransmit(ServiceManagerCF4*) {
  const ServiceManagerD18* d18 = GetServiceManagerD18();
  if (SessionOnLinks(d18)) return d18->joined != 0 ? 1 : 0;
  return d18 != nullptr && d18->sendEnable != 0 && !d18->cutOff ? 1 : 0;
}

uint32_t ServiceCF4CanSendTo(ServiceManagerCF4*, uint32_t peer, uint32_t minimumPercent) {
  // A loopback link always has all of its capacity.
  const ServiceManagerD18* d18 = GetServiceManagerD18();
  if (minimumPercent > 100 || d18 == nullptr) return 0;
  if (SessionOnLinks(d18)) return MemberSendSpaceAtLeast(d18, peer, minimumPercent);
  return IsMember(d18, peer) ? 1 : 0;
}

uint32_t ServiceCF4CanSendHost(ServiceManagerCF4* cf4, uint32_t minimumPercent) {
  const ServiceManagerD18* d18 = GetServiceManagerD18();
  if (SessionOnLinks(d18)) return minimumPercent > 100 ? 0 : HostSendSpaceAtLeast(d18, minimumPercent);
  return ServiceCF4CanSendTo(cf4, GetD14AnnouncedKey(), minimumPercent);
}

uint32_t ServiceCF4CanSendAll(ServiceManagerCF4*, uint32_t minimumPercent) {
  const ServiceManagerD18* d18 = GetServiceManagerD18();
  if (minimumPercent > 100 || d18 == nullptr) return 0;
  if (SessionOnLinks(d18)) return AllMembersSendSpaceAtLeast(d18, minimumPercent);
  return 1;
}

// On the loopback the others are told first, using the links in the member table. The table itself
// is cleared only when the queued kClosed is handled in a later update, and OnSessionClosed
// follows then. Sending is closed at once through sendEnable.
uint32_t ServiceCF4CloseSession(ServiceManagerCF4*) {
  ServiceManagerD18* d18 = GetServiceManagerD18();
  if (d18 == nullptr) return 1;
  if (SessionOnLinks(d18)) return BeginLeave(d18);
  const uint32_t local = LocalIndex();
  for (uint32_t i = 0; i < kSessionPeerIndexCount; ++i) {
    ServiceManagerD18* other = d18->members[i].link;
    if (other == nullptr || other == d18 || local >= kSessionPeerIndexCount) continue;
    LoopbackEvent left;
    left.kind = LoopbackEventKind::kMemberLeft;
    left.from = d18;
    left.peer = local;
    Push(other, std::move(left));
  }
  d18->sendEnable = 0;
  d18->joining = 0;
  d18->transportState = 18;
  LoopbackEvent closed;
  closed.kind = LoopbackEventKind::kClosed;
  Push(d18, std::move(closed));
  return 1;
}

// The new host key is written to D14 before anyone is told. On the loopback this console also
// queues the change to itself, outside the loop, so its listeners hear OnHostSlot through the same
// path as everyone else's.
uint32_t ServiceCF4BecomeHost(ServiceManagerCF4*) {
  ServiceManagerD18* d18 = GetServiceManagerD18();
  ServiceManagerD14* d14 = GetServiceManagerD14();
  if (d14 == nullptr) return 1;
  d14->announcedKey = d14->localKey;
  if (SessionOnLinks(d18)) {
    AnnounceSelfAsHost(d18);
    return 1;
  }
  if (d18 != nullptr) {
    for (uint32_t i = 0; i < kSessionPeerIndexCount; ++i) {
      ServiceManagerD18* other = d18->members[i].link;
      if (other == nullptr || other == d18) continue;
      LoopbackEvent changed;
      changed.kind = LoopbackEventKind::kHostChanged;
      changed.peer = d14->localKey;
      Push(other, std::move(changed));
    }
    LoopbackEvent local;
    local.kind = LoopbackEventKind::kHostChanged;
    local.peer = d14->localKey;
    Push(d18, std::move(local));
  }
  return 1;
}

uint32_t ServiceCF4StartJoin(ServiceManagerCF4* cf4, const PeerRecord* record) {
  ServiceManagerD18* d18 = GetServiceManagerD18();
  if (d18 == nullptr || record == nullptr) return 0;
  if (GetSessionRoad() == SessionRoad::kLinks) {
    SessionParams params;
    SessionParamsFromJoinRecord(record, &params);
    return ServiceCF4BeginSession(cf4, &params);
  }
  // One join at a time: joining stays set until an acceptance, a refusal or a close clears it.
  if (d18->cutOff || d18->joining) return 0;
  ServiceManagerD18* host = FindByAddress(record->targetAddress.address);
  if (host == nullptr) return 0;
  LoopbackEvent request;
  request.kind = LoopbackEventKind::kJoinRequest;
  request.from = d18;
  request.address = d18->localAddress;
  request.first.assign(record->firstBlock, record->firstBlock + record->firstLength);
  request.second.assign(record->secondBlock, record->secondBlock + record->secondLength);
  d18->joining = 1;
  Push(host, std::move(request));
  return 1;
}

void ServiceCF4Update(ServiceManagerCF4*) {
  ServiceManagerD18* d18 = GetServiceManagerD18();
  if (d18 == nullptr) return;
  if (SessionOnLinks(d18)) UpdateSession(d18);
  // Only the events queued before this frame's step: what the handlers send
  // back to this console waits for the next frame.
  size_t pending = d18->inbox.size();
  while (pending-- > 0 && !d18->inbox.empty() && GetServiceManagerD18() == d18) {
    // The event is moved out and removed before it is handled, because a handler may add to the
    // inbox or clear it.
    LoopbackEvent event = std::move(d18->inbox.front());
    d18->inbox.pop_front();
    HandleEvent(d18, event);
  }
}

void ServiceCF4SetTimeLimit(ServiceManagerCF4*, uint32_t limit) {
  if (ServiceManagerD18* d18 = GetServiceManagerD18()) d18->timeLimit = limit;
}

void ServiceCF4SetLinkValue(ServiceManagerCF4*, uint32_t value) {
  if (ServiceManagerD18* d18 = GetServiceManagerD18()) d18->linkValue = value;
}

uint32_t ServiceCF4GetLinkDelay(ServiceManagerCF4*) {
  const ServiceManagerD18* d18 = GetServiceManagerD18();
  return d18 != nullptr ? d18->delayFigure : 0;
}

uint32_t ServiceCF4GetPeerAddress(ServiceManagerCF4*, uint32_t peer, PeerAddress* out) {
  const ServiceManagerD18* d18 = GetServiceManagerD18();
  if (SessionOnLinks(d18) && out != nullptr) {
    // Looking up into a local first leaves the caller's address untouched when the member is not
    // found.
    PeerAddress found;
    if (GetMemberAddress(d18, peer, &found) == 0) return 0;
    PeerAddressCopy(out, &found);
    return 1;
  }
  if (d18 == nullptr || out == nullptr || !IsMember(d18, peer)) return 0;
  PeerAddressCopy(out, &d18->members[peer].address);
  return 1;
}

uint32_t ServiceCF4GetPeerRecordData(ServiceManagerCF4*, uint32_t peer, const uint8_t** data,
                                     uint32_t* size) {
  const ServiceManagerD18* d18 = GetServiceManagerD18();
  if (SessionOnLinks(d18)) return GetMemberBlob(d18, peer, data, size);
  if (d18 == nullptr || !IsMember(d18, peer)) return 0;
  // The pointer handed out leads into the member table, so it holds only until that index is set
  // or cleared; a caller that needs the record longer must copy it. A member without a record
  // still returns 1, with size 0 and null data.
  const LoopbackMember& m = d18->members[peer];
  *size = m.recordSize;
  *data = m.recordSize != 0 ? m.record : nullptr;
  return 1;
}

void ServiceCF4ResetPeerStats(ServiceManagerCF4*) {
  if (NetworkCoreManager* core = GetNetworkCoreManager()) ClearNetworkCoreRecords(core);
}

void ServiceCF4BeginResync(ServiceManagerCF4*) {
  // Counts up to 2 and stays there: 1 is a single run, 2 means another was begun on top of it.
  // Begin then end returns 1; begin, begin, end returns 0. Ending sets it back to 0 either way.
  if (ServiceManagerD18* d18 = GetServiceManagerD18()) d18->resyncRunning = d18->resyncRunning == 0 ? 1 : 2;
}

void ServiceCF4ReportPeerState(ServiceManagerCF4*, uint32_t, uint32_t) {}

uint32_t ServiceCF4EndResync(ServiceManagerCF4*) {
  ServiceManagerD18* d18 = GetServiceManagerD18();
  if (d18 == nullptr) return 0;
  // A resynchronisation begun while one ran is not taken over.
  const uint32_t took = d18->resyncRunning == 1 ? 1 : 0;
  d18->resyncRunning = 0;
  return took;
}

// The loopback count includes the local console, which has an entry in its own table.
uint32_t ServiceD18Forward() {
  const ServiceManagerD18* d18 = GetServiceManagerD18();
  if (d18 == nullptr) return 0;
  if (SessionOnLinks(d18)) return CountConfirmedMembers(d18);
  uint32_t n = 0;
  for (uint32_t i = 0; i < kSessionPeerIndexCount; ++i) n += IsMember(d18, i) ? 1 : 0;
  return n;
}
