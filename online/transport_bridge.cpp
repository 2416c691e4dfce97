/*
 * Creates and destroys the bridge with its helper singletons, and supplies the key table's lookups
 * and the listener notifications. CreateTransportBridge makes the membership manager, the key
 * table and the broadcaster in that order, and undoes everything if one fails. The key table is an
 * unsorted list of records, searched from the front by PeerKeysIndexOfKey. The notification
 * functions wrap one event each and hand it to PeerSlotsNotify, which stops at the first listener
 * that answers non-zero.
 */
#include "online/transport_bridge.h"

#include <new>

#include "online/root/online_alloc.h"
#include "online/root/online_instance.h"
#include "online/root/online_object.h"
#include "online/session/membership_manager.h"

namespace {

OnlineSingletonSlot<TransportBridge> gTransportBridge;
OnlineSingletonSlot<PeerKeyTable> gPeerKeyTable;
OnlineSingletonSlot<PeerSlotBroadcaster> gPeerSlotBroadcaster;

}  // namespace

PeerSlotBroadcaster::~PeerSlotBroadcaster() { PtrVectorFree(&listeners); }

TransportBridge* CreateTransportBridge(uint32_t argument) {
  if (gTransportBridge.value != nullptr) return gTransportBridge.value;
  // Refusing when a manager is left over means the clean-up at the end destroys only what this
  // call made.
  if (GetMembershipManager() != nullptr || GetPeerKeyTable() != nullptr ||
      GetPeerSlotBroadcaster() != nullptr)
    return nullptr;
  // The slot is filled before the managers are made, so GetTransportBridge already answers during
  // their creation and DestroyTransportBridge can undo a half-finished one.
  gTransportBridge.value = OnlineNew<TransportBridge>(3);
  if (gTransportBridge.value == nullptr) return nullptr;
  CreateMembershipManager(argument);
  if (GetMembershipManager() != nullptr) {
    CreatePeerKeyTable();
    if (GetPeerKeyTable() != nullptr) {
      CreatePeerSlotBroadcaster();
      if (GetPeerSlotBroadcaster() != nullptr) return gTransportBridge.value;
    }
  }
  DestroyTransportBridge();
  return nullptr;
}

// Each manager is tested by itself because this also runs after a creation that stopped part way.
// The membership manager goes first, while the table and the broadcaster still exist.
void DestroyTransportBridge() {
  if (GetMembershipManager() != nullptr) DestroyMembershipManager();
  if (GetPeerKeyTable() != nullptr) DestroyPeerKeyTable();
  if (GetPeerSlotBroadcaster() != nullptr) DestroyPeerSlotBroadcaster();
  OnlineDestroySingleton(gTransportBridge.value);
}

TransportBridge* GetTransportBridge() { return gTransportBridge.value; }

PeerKeyTable* CreatePeerKeyTable() {
  if (gPeerKeyTable.value == nullptr) gPeerKeyTable.value = OnlineNew<PeerKeyTable>(3);
  return gPeerKeyTable.value;
}

void DestroyPeerKeyTable() { OnlineDestroySingleton(gPeerKeyTable.value); }

PeerKeyTable* GetPeerKeyTable() { return gPeerKeyTable.value; }

PeerSlotBroadcaster* CreatePeerSlotBroadcaster() {
  if (gPeerSlotBroadcaster.value == nullptr) gPeerSlotBroadcaster.value = OnlineNew<PeerSlotBroadcaster>(3);
  return gPeerSlotBroadcaster.value;
}

void DestroyPeerSlotBroadcaster() { OnlineDestroySingleton(gPeerSlotBroadcaster.value); }

PeerSlotBroadcaster* GetPeerSlotBroadcaster() { return gPeerSlotBroadcaster.value; }

uint32_t KeyRecordVectorGrow(KeyRecordVector* vector, uint32_t n) { return CopyVectorGrow(vector, n); }

uint32_t KeyRecordVectorPushBack(KeyRecordVector* vector, const PeerKeyRecord* record) {
  // One slot is kept free: at capacity 16 the vector grows before the 16th record, when count is
  // 15.
  if (vector->capacity <= vector->count + 1 && !KeyRecordVectorGrow(vector, 0)) return 0;
  if (vector->data == nullptr) return 0;
  // The slot past the end holds no live record, so the copy is constructed in place rather than
  // assigned.
  new (&vector->data[vector->count]) PeerKeyRecord(*record);
  ++vector->count;
  return 1;
}

void KeyRecordVectorRemoveAt(KeyRecordVector* vector, uint32_t i) {
  if (i >= vector->count || vector->data == nullptr) return;
  // Removing index 1 of four copies 2 to 1 and 3 to 2, then destroys slot 3, by then a spare copy.
  // Order is kept, but an index found earlier for a later record is now one too high.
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
  vector->data = nullptr;
  vector->capacity = 0;
}

void PeerKeysReset(PeerKeyTable* peerKeys) {
  peerKeys->keyLimit = 0xFFFFFFFFu;
  peerKeys->localKey = 0xFFFFFFFFu;
  KeyRecordVectorClear(&peerKeys->table);
}

uint32_t PeerKeysAddRecord(PeerKeyTable* peerKeys, const PeerKeyRecord* record) {
  return KeyRecordVectorPushBack(&peerKeys->table, record);
}

// A null table answers -1, so callers that test the index need no null check of their own. If a
// key is stored twice, lookups, address changes and removal all reach the earlier record.
int32_t PeerKeysIndexOfKey(const PeerKeyTable* peerKeys, uint32_t key) {
  if (peerKeys == nullptr) return -1;
  for (uint32_t i = 0; i < peerKeys->table.count; ++i) {
    if (peerKeys->table.data[i].key == key) return int32_t(i);
  }
  return -1;
}

void PeerKeysRemoveRecord(PeerKeyTable* peerKeys, uint32_t key) {
  const int32_t at = PeerKeysIndexOfKey(peerKeys, key);
  if (at >= 0) KeyRecordVectorRemoveAt(&peerKeys->table, uint32_t(at));
}

uint32_t PeerKeysCopyRecord(const PeerKeyTable* peerKeys, uint32_t key, PeerKeyRecord* out) {
  const int32_t at = PeerKeysIndexOfKey(peerKeys, key);
  if (at < 0 || out == nullptr) return 0;
  *out = peerKeys->table.data[at];
  return 1;
}

uint32_t PeerKeysGetAddress(const PeerKeyTable* peerKeys, uint32_t key, PeerAddress* out) {
  const int32_t at = PeerKeysIndexOfKey(peerKeys, key);
  if (at < 0 || out == nullptr) return 0;
  PeerAddressCopy(out, &peerKeys->table.data[at].address);
  return 1;
}

uint32_t PeerKeysSetAddress(PeerKeyTable* peerKeys, uint32_t key, const PeerAddress* address) {
  const int32_t at = PeerKeysIndexOfKey(peerKeys, key);
  if (at < 0 || address == nullptr) return 0;
  PeerAddressCopy(&peerKeys->table.data[at].address, address);
  return 1;
}

// Tries 0, 1, 2 and so on, with a full search for each. Keys 0, 1 and 3 give 2; keys 0 and 1 under
// a limit of 2 give all bits, for no free key. Without a limit the walk still ends, because n
// records hold at most n different keys.
uint32_t PeerKeysFreeKey(const PeerKeyTable* peerKeys) {
  if (peerKeys->keyLimit == 0) return 0xFFFFFFFFu;
  uint32_t k = 0;
  if (peerKeys->table.count == 0) return k;
  for (;;) {
    if (PeerKeysIndexOfKey(peerKeys, k) < 0) return k;
    ++k;
    if (k >= peerKeys->keyLimit) return 0xFFFFFFFFu;
  }
}

uint32_t FindPeerKeysRecord(const PeerKeyTable* peerKeys, uint32_t key) {
  const int32_t at = PeerKeysIndexOfKey(peerKeys, key);
  // A missing key and a record whose word is 0 give the same answer; PeerKeysIndexOfKey tells them
  // apart.
  return at >= 0 ? peerKeys->table.data[at].associatedWord : 0;
}

uint32_t FindPeerKeysRecordThunk(const TransportBridge*, uint32_t key) {
  return FindPeerKeysRecord(GetPeerKeyTable(), key);
}

uint32_t GetPeerKeysLocalKey() {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  return peerKeys != nullptr ? peerKeys->localKey : 0xFFFFFFFFu;
}

uint32_t GetPeerKeysAnnouncedKey() {
  const PeerKeyTable* peerKeys = GetPeerKeyTable();
  return peerKeys != nullptr ? peerKeys->announcedKey : 0xFFFFFFFFu;
}

uint32_t TransportBridgeAddPeerSlotSink(TransportBridge*, PeerSlotSink* sink) {
  PeerSlotBroadcaster* peerSlots = GetPeerSlotBroadcaster();
  // PeerSlotsNotify finds its place again by looking up the listener it told last, so a listener
  // may be listed only once. With A, B, A the lookup after the last entry would find index 0 and
  // the walk would go round again.
  if (peerSlots == nullptr || sink == nullptr || PtrVectorFind(&peerSlots->listeners, sink) >= 0) return 0;
  return PtrVectorPushBack(&peerSlots->listeners, &sink);
}

uint32_t TransportBridgeRemovePeerSlotSink(TransportBridge*, PeerSlotSink* sink) {
  PeerSlotBroadcaster* peerSlots = GetPeerSlotBroadcaster();
  if (peerSlots == nullptr || sink == nullptr) return 0;
  const int32_t at = PtrVectorFind(&peerSlots->listeners, sink);
  if (at < 0) return 0;
  PtrVectorRemoveAt(&peerSlots->listeners, uint32_t(at));
  return 1;
}

// The answer 1 does not show that refuse and reason were written, and it comes back for a null
// broadcaster too, so the caller must set both beforehand.
uint32_t PeerSlotsNotifyA(PeerSlotBroadcaster* peerSlots, uint32_t peer, uint32_t* refuse, uint32_t* reason,
                          const uint8_t* payload, uint32_t* count) {
  PeerSlotsNotify(peerSlots,
                  [&](PeerSlotSink* s) { return s->OnJoinRequest(peer, refuse, reason, payload, count); });
  return 1;
}

uint32_t PeerSlotsNotifyB(PeerSlotBroadcaster* peerSlots, uint8_t* destination, uint32_t* count,
                          uint32_t capacity) {
  PeerSlotsNotify(peerSlots,
                  [&](PeerSlotSink* s) { return s->ProvideLocalUserBlock(destination, count, capacity); });
  return 1;
}

uint32_t PeerSlotsNotifyC(PeerSlotBroadcaster* peerSlots, const uint8_t* data, uint32_t* count) {
  PeerSlotsNotify(peerSlots, [&](PeerSlotSink* s) { return s->StoreHostUserBlock(data, count); });
  return 1;
}

uint32_t PeerSlotsNotifyD(PeerSlotBroadcaster* peerSlots, uint32_t peer) {
  PeerSlotsNotify(peerSlots, [&](PeerSlotSink* s) { return s->OnPeerSlotReady(peer); });
  return 1;
}

uint32_t PeerSlotsNotifyE(PeerSlotBroadcaster* peerSlots, uint32_t key, uint32_t reason) {
  // For a listener that keeps the default MemberLost, its OnPeerLeft answer decides whether the
  // listeners after it are told.
  PeerSlotsNotify(peerSlots, [&](PeerSlotSink* s) { return s->MemberLost(key, reason); });
  return 1;
}

uint32_t PeerSlotsNotifyF(PeerSlotBroadcaster* peerSlots) {
  PeerSlotsNotify(peerSlots, [&](PeerSlotSink* s) { return s->OnJoinConnected(); });
  return 1;
}

uint32_t PeerSlotsNotifyG(PeerSlotBroadcaster* peerSlots, uint32_t reason) {
  PeerSlotsNotify(peerSlots, [&](PeerSlotSink* s) { return s->OnJoinFailed(reason); });
  return 1;
}

uint32_t PeerSlotsNotifyH(PeerSlotBroadcaster* peerSlots) {
  PeerSlotsNotify(peerSlots, [&](PeerSlotSink* s) { return s->OnSessionClosed(); });
  return 1;
}

uint32_t PeerSlotsNotifyI(PeerSlotBroadcaster* peerSlots, uint32_t peer) {
  PeerSlotsNotify(peerSlots, [&](PeerSlotSink* s) { return s->OnHostSlot(peer); });
  return 1;
}

// Each listener reached gets the same buffer object, so whatever one did to it before answering 0
// is there for the next.
uint32_t PeerSlotsDeliverMessage(PeerSlotBroadcaster* peerSlots, uint32_t sender, MessageBuffer* buffer) {
  PeerSlotsNotify(peerSlots, [&](PeerSlotSink* s) { return s->OnPeerMessage(sender, buffer); });
  return 1;
}

uint32_t PeerSlotsMemberJoinFailed(PeerSlotBroadcaster* peerSlots, uint32_t key, uint32_t reason) {
  // The default MemberJoinFailed passes on the key alone, so a listener that needs the reason must
  // override it.
  PeerSlotsNotify(peerSlots, [&](PeerSlotSink* s) { return s->MemberJoinFailed(key, reason); });
  return 1;
}
