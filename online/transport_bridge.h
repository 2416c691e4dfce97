// The session transport group's doorway: TransportBridge (the bridge),
// with the peer key table PeerKeyTable (the members of the session by
// peer index, the local and the host's index) and the listener broadcaster
// PeerSlotBroadcaster (the PeerSlotSink listeners, which the session peer
// manager registers). Creating the bridge creates the transport's
// membership manager (MembershipManager), PeerKeyTable and PeerSlotBroadcaster; destroying it
// destroys them. Each bridge operation fetches its manager and forwards.
//
// MembershipManager runs a session on its links over UDP once one is started on them (the
// game's road, SetSessionRoad); otherwise it is an in-memory loopback
// between library instances of one process (session/membership_manager.h).
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/peer_address.h"

class MessageBuffer;
class PeerRecord;

inline constexpr uint32_t kSessionPeerIndexCount = 30;

// The listener interface of PeerSlotBroadcaster, through which the session
// transport reports peer events to the session peer manager (on the game
// thread, from TransportBridgeUpdate). The transport's names for them: join
// requested, host block requested, host block received, member joined,
// member lost, join completed, join refused, leave completed, host changed,
// message delivered, member join failed.
class PeerSlotSink {
 public:
  virtual ~PeerSlotSink() = default;
  // The host judges a join request: refuse (out) and a reason code (out);
  // the payload is the joiner's join data. 1 handled, 0 when the payload
  // could not be read.
  virtual uint32_t OnJoinRequest(uint32_t /*peer*/, uint32_t* /*refuse*/, uint32_t* /*reason*/,
                                 const uint8_t* /*payload*/, uint32_t* /*count*/) {
    return 0;
  }
  // The host's user block for a joiner (destination, byte count out,
  // capacity).
  virtual uint32_t ProvideLocalUserBlock(uint8_t* /*destination*/, uint32_t* /*count*/,
                                         uint32_t /*capacity*/) {
    return 0;
  }
  // The joiner receives the host's user block.
  virtual uint32_t StoreHostUserBlock(const uint8_t* /*data*/, uint32_t* /*count*/) { return 0; }
  virtual uint32_t OnPeerSlotReady(uint32_t /*peer*/) { return 0; }
  virtual uint32_t OnPeerLeft(uint32_t /*peer*/) { return 0; }
  virtual uint32_t OnJoinConnected() { return 0; }
  virtual uint32_t OnJoinFailed(uint32_t /*reason*/) { return 0; }
  virtual uint32_t OnSessionClosed() { return 0; }
  virtual uint32_t OnHostSlot(uint32_t /*peer*/) { return 0; }
  virtual uint32_t OnPeerMessage(uint32_t /*sender*/, MessageBuffer* /*buffer*/) { return 0; }
  virtual uint32_t OnPeerSlotDropped(uint32_t /*peer*/) { return 0; }
  virtual uint32_t OnPeerStateChange(uint32_t /*first*/, uint32_t /*value*/) { return 0; }
  virtual uint32_t OnSessionResult() { return 0; }
  // A confirmed member left or was lost, with the reason (kMemberLostNotice,
  // 0 for a link that dropped while the network is up, else the link's loss
  // code: 5 when this console lost its own network). The state change comes
  // first, so that a lost own network suspends the probes before any
  // departure is weighed; the departure's answer is the notification's.
  virtual uint32_t MemberLost(uint32_t key, uint32_t reason) {
    OnPeerStateChange(key, reason);
    return OnPeerLeft(key);
  }
  // A member whose join was not yet confirmed was lost, with the reason
  // (kMemberJoinFailedReason while the network is down). The session peer
  // manager needs only the member: it stops waiting for it.
  virtual uint32_t MemberJoinFailed(uint32_t key, uint32_t /*reason*/) { return OnPeerSlotDropped(key); }
};

// MemberLost's reason when the member's leave notice arrived or a send to it
// failed.
inline constexpr uint32_t kMemberLostNotice = 10;

// A peer's key bound to its address and the peer layer's handle for it.
class PeerKeyRecord {
 public:
  PeerKeyRecord() = default;  // PeerKeyRecordCtor: key -1, empty address, word 0
  PeerKeyRecord(const PeerKeyRecord& other) = default;
  PeerKeyRecord& operator=(const PeerKeyRecord& other) = default;  // PeerKeyRecordAssign
  virtual ~PeerKeyRecord() = default;
  // PeerKeyRecordReset.
  void Reset() {
    key = 0xFFFFFFFFu;
    address.Clear();
    associatedWord = 0;
  }

  uint32_t key = 0xFFFFFFFFu;
  PeerAddress address;
  uint32_t associatedWord = 0;  // 0: none
};

using KeyRecordVector = OnlineArrayHead<PeerKeyRecord>;

// Grows by n records (0: the growth step); 0 when there is no storage.
uint32_t KeyRecordVectorGrow(KeyRecordVector* vector, uint32_t n);
// Appends a copy; grows when the record would take the last slot.
uint32_t KeyRecordVectorPushBack(KeyRecordVector* vector, const PeerKeyRecord* record);
// Removes record i, moving the later ones down; nothing for i past the end.
void KeyRecordVectorRemoveAt(KeyRecordVector* vector, uint32_t i);
// Destroys the records; the storage stays.
void KeyRecordVectorClear(KeyRecordVector* vector);
// Destroys the records and frees the storage.
void KeyRecordVectorFree(KeyRecordVector* vector);

// The table of peers by key, with the key limit, the local key and the
// announced key (the host's).
class PeerKeyTable {
 public:
  PeerKeyTable() = default;  // PeerKeyTableCtor
  PeerKeyTable(const PeerKeyTable&) = delete;
  PeerKeyTable& operator=(const PeerKeyTable&) = delete;
  virtual ~PeerKeyTable() { KeyRecordVectorFree(&table); }

  KeyRecordVector table{3, nullptr, 0, 0, 16};
  uint32_t keyLimit = 0xFFFFFFFFu;      // all bits: no limit
  uint32_t localKey = 0xFFFFFFFFu;      // GetPeerKeysLocalKey
  uint32_t announcedKey = 0xFFFFFFFFu;  // GetPeerKeysAnnouncedKey
};

// Key limit and local key -1, the records gone; the announced key stays.
void PeerKeysReset(PeerKeyTable* peerKeys);
// No duplicate check: callers look the key up first.
uint32_t PeerKeysAddRecord(PeerKeyTable* peerKeys, const PeerKeyRecord* record);
void PeerKeysRemoveRecord(PeerKeyTable* peerKeys, uint32_t key);
// The first record's index with the key, else -1.
int32_t PeerKeysIndexOfKey(const PeerKeyTable* peerKeys, uint32_t key);
uint32_t PeerKeysCopyRecord(const PeerKeyTable* peerKeys, uint32_t key, PeerKeyRecord* out);
uint32_t PeerKeysGetAddress(const PeerKeyTable* peerKeys, uint32_t key, PeerAddress* out);
uint32_t PeerKeysSetAddress(PeerKeyTable* peerKeys, uint32_t key, const PeerAddress* address);
// The smallest key no record holds, below the key limit; -1 when none.
uint32_t PeerKeysFreeKey(const PeerKeyTable* peerKeys);

class PeerSlotBroadcaster {
 public:
  PeerSlotBroadcaster() = default;
  PeerSlotBroadcaster(const PeerSlotBroadcaster&) = delete;
  PeerSlotBroadcaster& operator=(const PeerSlotBroadcaster&) = delete;
  virtual ~PeerSlotBroadcaster();
  // A peer link's message to this machine in loop-back mode (the link's id
  // word and the message): counted only, the listeners are not told.
  virtual void DeliverLocal(int32_t, const MessageBuffer*) { ++localDeliveries; }
  // A peer link that could not be re-armed, with its link code: the last
  // code is kept, the listeners are not told.
  virtual void ReportLinkFailure(uint32_t code) { lastLinkFailure = code; }

  OnlineArrayHead<PeerSlotSink*> listeners{3, nullptr, 0, 0, 16};
  uint32_t localDeliveries = 0;
  uint32_t lastLinkFailure = 0;
};

class TransportBridge {
 public:
  TransportBridge() = default;
  TransportBridge(const TransportBridge&) = delete;
  TransportBridge& operator=(const TransportBridge&) = delete;
  virtual ~TransportBridge() = default;
};

// Creation (argument: passed on to the membership manager's creation): the
// existing bridge; null when any of MembershipManager, PeerKeyTable, PeerSlotBroadcaster is left over; else
// the four are made (tag 3), or none.
TransportBridge* CreateTransportBridge(uint32_t argument);
void DestroyTransportBridge();
TransportBridge* GetTransportBridge();
PeerKeyTable* CreatePeerKeyTable();
void DestroyPeerKeyTable();
PeerKeyTable* GetPeerKeyTable();
PeerSlotBroadcaster* CreatePeerSlotBroadcaster();
void DestroyPeerSlotBroadcaster();
PeerSlotBroadcaster* GetPeerSlotBroadcaster();

// The associated word of the record with the key (0 for none); the bridge
// argument is not read.
uint32_t FindPeerKeysRecord(const PeerKeyTable* peerKeys, uint32_t key);
uint32_t FindPeerKeysRecordThunk(const TransportBridge* bridge, uint32_t key);
// GetPeerKeysLocalKey and GetPeerKeysAnnouncedKey (-1 while the table is absent).
uint32_t GetPeerKeysLocalKey();
uint32_t GetPeerKeysAnnouncedKey();

// PeerSlotBroadcaster's listener list (add-unique, remove-first-match).
uint32_t TransportBridgeAddPeerSlotSink(TransportBridge* bridge, PeerSlotSink* sink);
uint32_t TransportBridgeRemovePeerSlotSink(TransportBridge* bridge, PeerSlotSink* sink);
// PeerSlotBroadcaster tells its listeners in order until one answers non-zero; that answer,
// or 0. A listener that adds or removes listeners while it is told makes the
// walk neither skip nor repeat one: it goes on after the listener told last
// (a removed listener is not told; one added is told after the others).
template <typename Call>
uint32_t PeerSlotsNotify(PeerSlotBroadcaster* peerSlots, Call call) {
  if (peerSlots == nullptr) return 0;
  uint32_t index = 0;
  while (index < peerSlots->listeners.count) {
    PeerSlotSink* listener = peerSlots->listeners.data[index];
    if (const uint32_t result = call(listener)) return result;
    const int32_t at = PtrVectorFind(&peerSlots->listeners, listener);
    index = at >= 0 ? uint32_t(at) + 1 : index;
  }
  return 0;
}

// The broadcaster's named notifications: each tells the listeners in order
// until one handles it and answers 1 whether or not one did.
uint32_t PeerSlotsNotifyA(PeerSlotBroadcaster* peerSlots, uint32_t peer, uint32_t* refuse, uint32_t* reason,
                          const uint8_t* payload, uint32_t* count);  // JoinRequested
uint32_t PeerSlotsNotifyB(PeerSlotBroadcaster* peerSlots, uint8_t* destination, uint32_t* count,
                          uint32_t capacity);  // HostBlobRequested
uint32_t PeerSlotsNotifyC(PeerSlotBroadcaster* peerSlots, const uint8_t* data,
                          uint32_t* count);                                                // HostBlobReceived
uint32_t PeerSlotsNotifyD(PeerSlotBroadcaster* peerSlots, uint32_t peer);                  // MemberJoined
uint32_t PeerSlotsNotifyE(PeerSlotBroadcaster* peerSlots, uint32_t key, uint32_t reason);  // MemberLost
uint32_t PeerSlotsNotifyF(PeerSlotBroadcaster* peerSlots);                                 // JoinCompleted
uint32_t PeerSlotsNotifyG(PeerSlotBroadcaster* peerSlots, uint32_t reason);                // JoinRefused
uint32_t PeerSlotsNotifyH(PeerSlotBroadcaster* peerSlots);                                 // LeaveCompleted
uint32_t PeerSlotsNotifyI(PeerSlotBroadcaster* peerSlots, uint32_t peer);                  // HostChanged
// The two the transport also raises: a message for the session, and a
// member whose join did not complete (its key and the reason).
uint32_t PeerSlotsDeliverMessage(PeerSlotBroadcaster* peerSlots, uint32_t sender, MessageBuffer* buffer);
uint32_t PeerSlotsMemberJoinFailed(PeerSlotBroadcaster* peerSlots, uint32_t key, uint32_t reason);

// The bridge's forwards to the membership manager: while a session runs on
// its links (TransportBridgeBeginSession) they reach that session, otherwise the
// in-process loopback. Sends answer non-zero when the buffer was handed over.
uint32_t TransportBridgeSendAll(TransportBridge* bridge, const MessageBuffer* buffer);
uint32_t TransportBridgeSendHost(TransportBridge* bridge, const MessageBuffer* buffer);
uint32_t TransportBridgeSendTo(TransportBridge* bridge, uint32_t peer, const MessageBuffer* buffer);
uint32_t TransportBridgeSendList(TransportBridge* bridge, const WordArray* peers,
                                 const MessageBuffer* buffer);
uint32_t TransportBridgeCanTransmit(TransportBridge* bridge);
uint32_t TransportBridgeCanSendAll(TransportBridge* bridge, uint32_t minimumPercent);
uint32_t TransportBridgeCanSendHost(TransportBridge* bridge, uint32_t minimumPercent);
uint32_t TransportBridgeCanSendTo(TransportBridge* bridge, uint32_t peer, uint32_t minimumPercent);
uint32_t TransportBridgeCloseSession(TransportBridge* bridge);
uint32_t TransportBridgeBecomeHost(TransportBridge* bridge);
uint32_t TransportBridgeStartJoin(TransportBridge* bridge, const PeerRecord* record);
void TransportBridgeUpdate(TransportBridge* bridge);
void TransportBridgeSetTimeLimit(TransportBridge* bridge, uint32_t limit);
void TransportBridgeSetLinkValue(TransportBridge* bridge, uint32_t value);
uint32_t TransportBridgeGetLinkDelay(TransportBridge* bridge);
uint32_t TransportBridgeGetPeerAddress(TransportBridge* bridge, uint32_t peer, PeerAddress* out);
uint32_t TransportBridgeGetPeerRecordData(TransportBridge* bridge, uint32_t peer, const uint8_t** data,
                                          uint32_t* size);
void TransportBridgeResetPeerStats(TransportBridge* bridge);
void TransportBridgeBeginResync(TransportBridge* bridge);
void TransportBridgeReportPeerState(TransportBridge* bridge, uint32_t peer, uint32_t state);
uint32_t TransportBridgeEndResync(TransportBridge* bridge);
// The membership manager's count of its peer entries.
uint32_t MembershipForward();
// Starts (host) or joins a session on the membership manager's links; from
// then on the forwards above reach that session: 1 when it started; 0 while
// another runs that was not left.
struct SessionParams;
uint32_t TransportBridgeBeginSession(TransportBridge* bridge, const SessionParams* params);
// The road the join start (TransportBridgeStartJoin) takes: the in-process
// loopback (the suites' default) or the membership manager's links over
// UDP, which the game's boot installs. One road for the whole process.
enum class SessionRoad : uint32_t { kLoopback = 0, kLinks = 1 };
void SetSessionRoad(SessionRoad road);
SessionRoad GetSessionRoad();
// The session a join record asks for, as the links start it: the record's
// target address (the console's own address) is the local address, its
// host address the host's; the console hosts when both name the same
// console. The slots are the record's peer count, the member blob its
// identity block, the request blob its join data.
void SessionParamsFromJoinRecord(const PeerRecord* record, SessionParams* out);
// The {member key, group} pairs for the session network, and its hand-over
// to the network core once they are registered (1 when it took it).
uint32_t TransportBridgeAddPair(TransportBridge* bridge, uint32_t key, uint32_t value);
void TransportBridgeClearPairs(TransportBridge* bridge);
uint32_t TransportBridgeStartSessionNetwork(TransportBridge* bridge);
