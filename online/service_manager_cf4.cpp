/*
 * Holds the process-wide instances of the session transport group and implements the peer key
 * table and the listener broadcasts. CreateServiceManagerCF4 builds the whole group or nothing,
 * and the free functions then reach each part through its Get function, which returns null while
 * that part does not exist. Table operations look a record up by a linear search on its key and
 * treat a missing key as an ordinary failure. Peer events take a separate path: a notify function
 * hands ServiceD10Notify a call to one PeerSlotSink method, and the registered sinks are tried in
 * order until one answers non-zero.
 */
#include "online/service_manager_cf4.h"

#include <new>

#include "online/root/online_alloc.h"
#include "online/root/online_instance.h"
#include "online/root/online_object.h"
#include "online/session/service_manager_d18.h"

namespace {

OnlineSingletonSlot<ServiceManagerCF4> gServiceManagerCF4;
OnlineSingletonSlot<ServiceManagerD14> gServiceManagerD14;
OnlineSingletonSlot<ServiceManagerD10> gServiceManagerD10;

}  // namespace

ServiceManagerD10::~ServiceManagerD10() { PtrVectorFree(&listeners); }

// An existing bridge is returned and the argument ignored. The bridge's slot is filled before the
// other three are made, so a failure part way goes through DestroyServiceManagerCF4 to undo
// whatever exists.
ServiceManagerCF4* CreateServiceManagerCF4(uint32_t argument) {
  if (gServiceManagerCF4.value != nullptr) return gServiceManagerCF4.value;
  if (GetServiceManagerD18() != nullptr || GetServiceManagerD14() != nullptr ||
      GetServiceManagerD10() != nullptr)
    return nullptr;
  gServiceManagerCF4.value = OnlineNew<ServiceManagerCF4>(3);
  if (gServiceManagerCF4.value == nullptr) return nullptr;
  CreateServiceManagerD18(argument);
  if (GetServiceManagerD18() != nullptr) {
    CreateServiceManagerD14();
    if (GetServiceManagerD14() != nullptr) {
      CreateServiceManagerD10();
      if (GetServiceManagerD10() != nullptr) return gServiceManagerCF4.value;
    }
  }
  DestroyServiceManagerCF4();
  return nullptr;
}

// Works on a partly built group because each part is checked first. D18 goes before the table and
// the broadcaster, which therefore still exist during its teardown.
void DestroyServiceManagerCF4() {
  if (GetServiceManagerD18() != nullptr) DestroyServiceManagerD18();
  if (GetServiceManagerD14() != nullptr) DestroyServiceManagerD14();
  if (GetServiceManagerD10() != nullptr) DestroyServiceManagerD10();
  OnlineDestroySingleton(gServiceManagerCF4.value);
}

ServiceManagerCF4* GetServiceManagerCF4() { return gServiceManagerCF4.value; }

ServiceManagerD14* CreateServiceManagerD14() {
  if (gServiceManagerD14.value == nullptr) gServiceManagerD14.value = OnlineNew<ServiceManagerD14>(3);
  return gServiceManagerD14.value;
}

void DestroyServiceManagerD14() { OnlineDestroySingleton(gServiceManagerD14.value); }

ServiceManagerD14* GetServiceManagerD14() { return gServiceManagerD14.value; }

ServiceManagerD10* CreateServiceManagerD10() {
  if (gServiceManagerD10.value == nullptr) gServiceManagerD10.value = OnlineNew<ServiceManagerD10>(3);
  return gServiceManagerD10.value;
}

void DestroyServiceManagerD10() { OnlineDestroySingleton(gServiceManagerD10.value); }

ServiceManagerD10* GetServiceManagerD10() { return gServiceManagerD10.value; }

uint32_t KeyRecordVectorGrow(KeyRecordVector* vector, uint32_t n) { return CopyVectorGrow(vector, n); }

uint32_t KeyRecordVectorPushBack(KeyRecordVector* vector, const PeerKeyRecord* record) {
  // Keeps one slot spare: with capacity 16 and count 15, 16 <= 16 already grows. An empty vector
  // with capacity 0 grows on its first push.
  if (vector->capacity <= vector->count + 1 && !KeyRecordVectorGrow(vector, 0)) return 0;
  if (vector->data == nullptr) return 0;
  // The slot past the last record is raw storage, so the copy is constructed in place; assignment
  // would need a live record there.
  new (&vector->data[vector->count]) PeerKeyRecord(*record);
  ++vector->count;
  return 1;
}

// Keeps the order of the rest. With count 4 and i 1, records 2 and 3 move to 1 and 2, and the
// leftover at 3 is destroyed. Indices found earlier may then name another record.
void KeyRecordVectorRemoveAt(KeyRecordVector* vector, uint32_t i) {
  if (i >= vector->count || vector->data == nullptr) return;
  for (uint32_t k = i; k + 1 < vector->count; ++k) vector->data[k] = vector->data[k + 1];
  vector->data[vector->count - 1].~PeerKeyRecord();
  --vector->count;
}

void KeyRecordVectorClear(KeyRecordVector* vector) {
  for (uint32_t i = 0; i < vector->count; ++i) vector->data[i].~PeerKeyRecord();
  vector->count = 0;
}

void KeyRecordVectorFree(KeyRecordVector* vector) {
  KeyRecordVectorClear(vector);
  if (vector->data != nullptr) OnlineFreeAlt(vector->data);
  // With data, count and capacity all zero, a second free does nothing and a later push grows from
  // empty.
  vector->data = nullptr;
  vector->capacity = 0;
}

// Since announcedKey is kept, GetD14AnnouncedKey still answers the earlier host index after a
// reset.
void ServiceD14Reset(ServiceManagerD14* d14) {
  d14->keyLimit = 0xFFFFFFFFu;
  d14->localKey = 0xFFFFFFFFu;
  KeyRecordVectorClear(&d14->table);
}

uint32_t ServiceD14AddRecord(ServiceManagerD14* d14, const PeerKeyRecord* record) {
  return KeyRecordVectorPushBack(&d14->table, record);
}

// The -1 for a null table is what lets the lookups built on this function accept one. A
// default-made record has key 0xFFFFFFFF, so a search for that value can match it.
int32_t ServiceD14IndexOfKey(const ServiceManagerD14* d14, uint32_t key) {
  if (d14 == nullptr) return -1;
  for (uint32_t i = 0; i < d14->table.count; ++i) {
    if (d14->table.data[i].key == key) return int32_t(i);
  }
  return -1;
}

void ServiceD14RemoveRecord(ServiceManagerD14* d14, uint32_t key) {
  const int32_t at = ServiceD14IndexOfKey(d14, key);
  if (at >= 0) KeyRecordVectorRemoveAt(&d14->table, uint32_t(at));
}

// The output is written only on success; on 0 the caller's record is unchanged.
uint32_t ServiceD14CopyRecord(const ServiceManagerD14* d14, uint32_t key, PeerKeyRecord* out) {
  const int32_t at = ServiceD14IndexOfKey(d14, key);
  if (at < 0 || out == nullptr) return 0;
  *out = d14->table.data[at];
  return 1;
}

uint32_t ServiceD14GetAddress(const ServiceManagerD14* d14, uint32_t key, PeerAddress* out) {
  const int32_t at = ServiceD14IndexOfKey(d14, key);
  if (at < 0 || out == nullptr) return 0;
  PeerAddressCopy(out, &d14->table.data[at].address);
  return 1;
}

uint32_t ServiceD14SetAddress(ServiceManagerD14* d14, uint32_t key, const PeerAddress* address) {
  const int32_t at = ServiceD14IndexOfKey(d14, key);
  if (at < 0 || address == nullptr) return 0;
  PeerAddressCopy(&d14->table.data[at].address, address);
  return 1;
}

// Keys 0, 1 and 3 give 2. Keys 0 and 1 with keyLimit 2 give 0xFFFFFFFF. Without a limit the search
// still ends, because n records can occupy at most n of the keys tried. The table must not be
// null.
uint32_t ServiceD14FreeKey(const ServiceManagerD14* d14) {
  if (d14->keyLimit == 0) return 0xFFFFFFFFu;
  uint32_t k = 0;
  if (d14->table.count == 0) return k;
  for (;;) {
    if (ServiceD14IndexOfKey(d14, k) < 0) return k;
    ++k;
    if (k >= d14->keyLimit) return 0xFFFFFFFFu;
  }
}

// An answer of 0 covers both a missing record and one whose associated word is 0.
uint32_t FindD14Record(const ServiceManagerD14* d14, uint32_t key) {
  const int32_t at = ServiceD14IndexOfKey(d14, key);
  return at >= 0 ? d14->table.data[at].associatedWord : 0;
}

uint32_t FindD14RecordThunk(const ServiceManagerCF4*, uint32_t key) {
  return FindD14Record(GetServiceManagerD14(), key);
}

uint32_t GetD14LocalKey() {
  const ServiceManagerD14* d14 = GetServiceManagerD14();
  return d14 != nullptr ? d14->localKey : 0xFFFFFFFFu;
}

uint32_t GetD14AnnouncedKey() {
  const ServiceManagerD14* d14 = GetServiceManagerD14();
  return d14 != nullptr ? d14->announcedKey : 0xFFFFFFFFu;
}

// A sink that is already registered also gets 0, so 0 does not prove that it is absent from the
// list.
uint32_t ServiceCF4AddPeerSlotSink(ServiceManagerCF4*, PeerSlotSink* sink) {
  ServiceManagerD10* d10 = GetServiceManagerD10();
  if (d10 == nullptr || sink == nullptr || PtrVectorFind(&d10->listeners, sink) >= 0) return 0;
  return PtrVectorPushBack(&d10->listeners, &sink);
}

// The list holds plain pointers that the notifications call through, so a sink must be removed
// before it is destroyed.
uint32_t ServiceCF4RemovePeerSlotSink(ServiceManagerCF4*, PeerSlotSink* sink) {
  ServiceManagerD10* d10 = GetServiceManagerD10();
  if (d10 == nullptr || sink == nullptr) return 0;
  const int32_t at = PtrVectorFind(&d10->listeners, sink);
  if (at < 0) return 0;
  PtrVectorRemoveAt(&d10->listeners, uint32_t(at));
  return 1;
}

// The 1 says nothing about the outcome, which comes back through refuse, reason and count. If no
// sink handles the request they keep the caller's values, so set them beforehand.
uint32_t ServiceD10NotifyA(ServiceManagerD10* d10, uint32_t peer, uint32_t* refuse, uint32_t* reason,
                           const uint8_t* payload, uint32_t* count) {
  ServiceD10Notify(d10,
                   [&](PeerSlotSink* s) { return s->OnJoinRequest(peer, refuse, reason, payload, count); });
  return 1;
}

uint32_t ServiceD10NotifyB(ServiceManagerD10* d10, uint8_t* destination, uint32_t* count, uint32_t capacity) {
  ServiceD10Notify(d10,
                   [&](PeerSlotSink* s) { return s->ProvideLocalUserBlock(destination, count, capacity); });
  return 1;
}

uint32_t ServiceD10NotifyC(ServiceManagerD10* d10, const uint8_t* data, uint32_t* count) {
  ServiceD10Notify(d10, [&](PeerSlotSink* s) { return s->StoreHostUserBlock(data, count); });
  return 1;
}

uint32_t ServiceD10NotifyD(ServiceManagerD10* d10, uint32_t peer) {
  ServiceD10Notify(d10, [&](PeerSlotSink* s) { return s->OnPeerSlotReady(peer); });
  return 1;
}

// A sink that does not override MemberLost gets OnPeerStateChange and then OnPeerLeft; the answer
// of OnPeerLeft decides whether the next sink is told.
uint32_t ServiceD10NotifyE(ServiceManagerD10* d10, uint32_t key, uint32_t reason) {
  ServiceD10Notify(d10, [&](PeerSlotSink* s) { return s->MemberLost(key, reason); });
  return 1;
}

uint32_t ServiceD10NotifyF(ServiceManagerD10* d10) {
  ServiceD10Notify(d10, [&](PeerSlotSink* s) { return s->OnJoinConnected(); });
  return 1;
}

uint32_t ServiceD10NotifyG(ServiceManagerD10* d10, uint32_t reason) {
  ServiceD10Notify(d10, [&](PeerSlotSink* s) { return s->OnJoinFailed(reason); });
  return 1;
}

uint32_t ServiceD10NotifyH(ServiceManagerD10* d10) {
  ServiceD10Notify(d10, [&](PeerSlotSink* s) { return s->OnSessionClosed(); });
  return 1;
}

// Tells the sinks only; the table's announcedKey is not written here.
uint32_t ServiceD10NotifyI(ServiceManagerD10* d10, uint32_t peer) {
  ServiceD10Notify(d10, [&](PeerSlotSink* s) { return s->OnHostSlot(peer); });
  return 1;
}

// The sinks share one buffer, so anything a sink does to it before answering 0 is seen by the
// next.
uint32_t ServiceD10DeliverMessage(ServiceManagerD10* d10, uint32_t sender, MessageBuffer* buffer) {
  ServiceD10Notify(d10, [&](PeerSlotSink* s) { return s->OnPeerMessage(sender, buffer); });
  return 1;
}

// By default this ends in OnPeerSlotDropped without the reason, not in OnPeerLeft as for a
// confirmed member.
uint32_t ServiceD10MemberJoinFailed(ServiceManagerD10* d10, uint32_t key, uint32_t reason) {
  ServiceD10Notify(d10, [&](PeerSlotSink* s) { return s->MemberJoinFailed(key, reason); });
  return 1;
}
