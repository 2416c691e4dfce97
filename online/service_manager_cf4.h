// The session transport group's doorway: ServiceManagerCF4 (the bridge),
// with the peer key table ServiceManagerD14 (the members of the session by
// peer index, the local and the host's index) and the listener broadcaster
// ServiceManagerD10 (the PeerSlotSink listeners, which the session peer
// manager registers). Creating the bridge creates the transport's
// membership manager (ServiceManagerD18), D14 and D10; destroying it
// destroys them. Each bridge operation fetches its manager and forwards.
//
// D18 runs a session on its links over UDP once one is started on them (the
// game's road, SetSessionRoad); otherwise it is an in-memory loopback
// between library instances of one process (session/service_manager_d18.h).
#pragma once

#include <cstdint>

#include "online/online_array.h"
#include "online/peer_address.h"

class MessageBuffer;
class PeerRecord;

inline constexpr uint32_t kSessionPeerIndexCount = 30;

// The listener interface of ServiceManagerD10, through which the session
// transport reports peer events to the session peer manager (on the game
// thread, from ServiceCF4Update). The transport's names for them: join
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
class ServiceManagerD14 {
 public:
  ServiceManagerD14() = default;  // ServiceManagerD14Ctor
  ServiceManagerD14(const ServiceManagerD14&) = delete;
  ServiceManagerD14& operator=(const ServiceManagerD14&) = delete;
  virtual ~ServiceManagerD14() { KeyRecordVectorFree(&table); }

  KeyRecordVector table{3, nullptr, 0, 0, 16};
  uint32_t keyLimit = 0xFFFFFFFFu;      // all bits: no limit
  uint32_t localKey = 0xFFFFFFFFu;      // LocalPeerIndex
  uint32_t announcedKey = 0xFFFFFFFFu;  // HostPeerIndex
};

// Key limit and local key -1, the records gone; the announced key stays.
void ServiceD14Reset(ServiceManagerD14* d14);
// No duplicate check: callers look the key up first.
uint32_t ServiceD14AddRecord(ServiceManagerD14* d14, const PeerKeyRecord* record);
void ServiceD14RemoveRecord(ServiceManagerD14* d14, uint32_t key);
// The first record's index with the key, else -1.
int32_t ServiceD14IndexOfKey(const ServiceManagerD14* d14, uint32_t key);
uint32_t ServiceD14CopyRecord(const ServiceManagerD14* d14, uint32_t key, PeerKeyRecord* out);
uint32_t ServiceD14GetAddress(const ServiceManagerD14* d14, uint32_t key, PeerAddress* out);
uint32_t ServiceD14SetAddress(ServiceManagerD14* d14, uint32_t key, const PeerAddress* address);
// The smallest key no record holds, below the key limit; -1 when none.
uint32_t ServiceD14FreeKey(const ServiceManagerD14* d14);

class ServiceManagerD10 {
 public:
  ServiceManagerD10() = default;
  ServiceManagerD10(const ServiceManagerD10&) = delete;
  ServiceManagerD10& operator=(const ServiceManagerD10&) = delete;
  virtual ~ServiceManagerD10();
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

class ServiceManagerCF4 {
 public:
  ServiceManagerCF4() = default;
  ServiceManagerCF4(const ServiceManagerCF4&) = delete;
  ServiceManagerCF4& operator=(const ServiceManagerCF4&) = delete;
  virtual ~ServiceManagerCF4() = default;
};

// Creation (argument: passed on to the membership manager's creation): the
// existing bridge; null when any of D18, D14, D10 is left over; else the
// four are made (tag 3), or none.
ServiceManagerCF4* CreateServiceManagerCF4(uint32_t argument);
inline ServiceManagerCF4* ServiceManagerCF4Create(uint32_t argument) {
  return CreateServiceManagerCF4(argument);
}
void DestroyServiceManagerCF4();
ServiceManagerCF4* GetServiceManagerCF4();
ServiceManagerD14* CreateServiceManagerD14();
void DestroyServiceManagerD14();
ServiceManagerD14* GetServiceManagerD14();
ServiceManagerD10* CreateServiceManagerD10();
void DestroyServiceManagerD10();
ServiceManagerD10* GetServiceManagerD10();

// The associated word of the record with the key (0 for none); the bridge
// argument is not read.
uint32_t FindD14Record(const ServiceManagerD14* d14, uint32_t key);
uint32_t FindD14RecordThunk(const ServiceManagerCF4* cf4, uint32_t key);
// LocalPeerIndex and HostPeerIndex (-1 while the table is absent).
uint32_t GetD14LocalKey();
uint32_t GetD14AnnouncedKey();
inline uint32_t GetD14Word28() { return GetD14LocalKey(); }
inline uint32_t GetD14Word32() { return GetD14AnnouncedKey(); }
inline uint32_t LocalPeerIndex() { return GetD14LocalKey(); }
inline uint32_t HostPeerIndex() { return GetD14AnnouncedKey(); }

// D10's listener list (add-unique, remove-first-match).
uint32_t ServiceCF4AddPeerSlotSink(ServiceManagerCF4* cf4, PeerSlotSink* sink);
uint32_t ServiceCF4RemovePeerSlotSink(ServiceManagerCF4* cf4, PeerSlotSink* sink);
// D10 tells its listeners in order until one answers non-zero; that answer,
// or 0. A listener that adds or removes listeners while it is told makes the
// walk neither skip nor repeat one: it goes on after the listener told last
// (a removed listener is not told; one added is told after the others).
template <typename Call>
uint32_t ServiceD10Notify(ServiceManagerD10* d10, Call call) {
  if (d10 == nullptr) return 0;
  uint32_t index = 0;
  while (index < d10->listeners.count) {
    PeerSlotSink* listener = d10->listeners.data[index];
    if (const uint32_t result = call(listener)) return result;
    const int32_t at = PtrVectorFind(&d10->listeners, listener);
    index = at >= 0 ? uint32_t(at) + 1 : index;
  }
  return 0;
}

// The broadcaster's named notifications: each tells the listeners in order
// until one handles it and answers 1 whether or not one did.
uint32_t ServiceD10NotifyA(ServiceManagerD10* d10, uint32_t peer, uint32_t* refuse, uint32_t* reason,
                           const uint8_t* payload, uint32_t* count);  // JoinRequested
uint32_t ServiceD10NotifyB(ServiceManagerD10* d10, uint8_t* destination, uint32_t* count,
                           uint32_t capacity);  // HostBlobRequested
uint32_t ServiceD10NotifyC(ServiceManagerD10* d10, const uint8_t* data, uint32_t* count);  // HostBlobReceived
uint32_t ServiceD10NotifyD(ServiceManagerD10* d10, uint32_t peer);                         // MemberJoined
uint32_t ServiceD10NotifyE(ServiceManagerD10* d10, uint32_t key, uint32_t reason);         // MemberLost
uint32_t ServiceD10NotifyF(ServiceManagerD10* d10);                                        // JoinCompleted
uint32_t ServiceD10NotifyG(ServiceManagerD10* d10, uint32_t reason);                       // JoinRefused
uint32_t ServiceD10NotifyH(ServiceManagerD10* d10);                                        // LeaveCompleted
uint32_t ServiceD10NotifyI(ServiceManagerD10* d10, uint32_t peer);                         // HostChanged
// The two the transport also raises: a message for the session, and a
// member whose join did not complete (its key and the reason).
uint32_t ServiceD10DeliverMessage(ServiceManagerD10* d10, uint32_t sender, MessageBuffer* buffer);
uint32_t ServiceD10MemberJoinFailed(ServiceManagerD10* d10, uint32_t key, uint32_t reason);

// The bridge's forwards to the membership manager: while a session runs on
// its links (ServiceCF4BeginSession) they reach that session, otherwise the
// in-process loopback. Sends answer non-zero when the buffer was handed over.
uint32_t ServiceCF4SendAll(ServiceManagerCF4* cf4, const MessageBuffer* buffer);
uint32_t ServiceCF4SendHost(ServiceManagerCF4* cf4, const MessageBuffer* buffer);
uint32_t ServiceCF4SendTo(ServiceManagerCF4* cf4, uint32_t peer, const MessageBuffer* buffer);
uint32_t ServiceCF4SendList(ServiceManagerCF4* cf4, const WordArray* peers, const MessageBuffer* buffer);
uint32_t ServiceCF4CanTransmit(ServiceManagerCF4* cf4);
uint32_t ServiceCF4CanSendAll(ServiceManagerCF4* cf4, uint32_t minimumPercent);
uint32_t ServiceCF4CanSendHost(ServiceManagerCF4* cf4, uint32_t minimumPercent);
uint32_t ServiceCF4CanSendTo(ServiceManagerCF4* cf4, uint32_t peer, uint32_t minimumPercent);
uint32_t ServiceCF4CloseSession(ServiceManagerCF4* cf4);
uint32_t ServiceCF4BecomeHost(ServiceManagerCF4* cf4);
uint32_t ServiceCF4StartJoin(ServiceManagerCF4* cf4, const PeerRecord* record);
void ServiceCF4Update(ServiceManagerCF4* cf4);
void ServiceCF4SetTimeLimit(ServiceManagerCF4* cf4, uint32_t limit);
void ServiceCF4SetLinkValue(ServiceManagerCF4* cf4, uint32_t value);
uint32_t ServiceCF4GetLinkDelay(ServiceManagerCF4* cf4);
uint32_t ServiceCF4GetPeerAddress(ServiceManagerCF4* cf4, uint32_t peer, PeerAddress* out);
uint32_t ServiceCF4GetPeerRecordData(ServiceManagerCF4* cf4, uint32_t peer, const uint8_t** data,
                                     uint32_t* size);
void ServiceCF4ResetPeerStats(ServiceManagerCF4* cf4);
void ServiceCF4BeginResync(ServiceManagerCF4* cf4);
void ServiceCF4ReportPeerState(ServiceManagerCF4* cf4, uint32_t peer, uint32_t state);
uint32_t ServiceCF4EndResync(ServiceManagerCF4* cf4);
// The membership manager's count of its peer entries.
uint32_t ServiceD18Forward();
// Starts (host) or joins a session on the membership manager's links; from
// then on the forwards above reach that session: 1 when it started; 0 while
// another runs that was not left.
struct SessionParams;
uint32_t ServiceCF4BeginSession(ServiceManagerCF4* cf4, const SessionParams* params);
// The road the join start (ServiceCF4StartJoin) takes: the in-process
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
uint32_t ServiceCF4AddPair(ServiceManagerCF4* cf4, uint32_t key, uint32_t value);
void ServiceCF4ClearPairs(ServiceManagerCF4* cf4);
uint32_t ServiceCF4StartSessionNetwork(ServiceManagerCF4* cf4);
