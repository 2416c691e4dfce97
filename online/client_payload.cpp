/*
 * Implements the client payloads and the growable array of session references behind one of them.
 * Records are constructed in place in raw array storage, so the array code runs their constructors
 * and destructors itself and keeps count equal to the number of live records. Clones are new
 * objects with their own storage, and their type word is copied from the source.
 */
#include "online/client_payload.h"

#include <new>

#include "online/root/online_alloc.h"
#include "online/root/online_object.h"

SessionRefRecord::SessionRefRecord(const SessionRefRecord& other) { *this = other; }

SessionRefRecord& SessionRefRecord::operator=(const SessionRefRecord& other) {
  if (this == &other) return *this;
  host.address = other.host.address;
  userId.value = other.userId.value;
  sessionId = other.sessionId;
  key = other.key;
  return *this;
}

void SessionRefRecord::Clear() {
  host.Clear();
  userId.Clear();
  sessionId.Clear();
  key.Clear();
}

uint32_t SessionRefVectorGrow(SessionRefVector* vector, uint32_t amount) {
  return CopyVectorGrow(vector, amount);
}

// Relies on count never exceeding capacity, as the free room is an unsigned difference. Growth
// comes in whole steps: with step 16 and too little room, n 5 grows by 16 and n 20 by 32.
uint32_t SessionRefVectorReserve(SessionRefVector* vector, uint32_t n) {
  if (n <= vector->capacity - vector->count) return 1;
  const uint32_t step = vector->growthStep;
  if (step == 0) return 0;
  if (step >= n) return SessionRefVectorGrow(vector, step);
  // Computed in 64 bits so that rounding up an n near 2^32 cannot wrap to a small amount.
  const uint64_t rounded = (uint64_t(n) + step - 1) / step * step;
  if (rounded > 0xFFFFFFFFu) return 0;
  return SessionRefVectorGrow(vector, uint32_t(rounded));
}

uint32_t SessionRefVectorPushBack(SessionRefVector* vector, const SessionRefRecord* record) {
  // With capacity 16 the push that finds 15 records already grows. Growth may move the storage, so
  // the record passed in should not be an element of this vector.
  if (vector->capacity <= vector->count + 1 && !SessionRefVectorGrow(vector, 0)) return 0;
  if (vector->data == nullptr) return 0;
  // The slot is raw memory, so the copy is constructed there, and it is counted only afterwards.
  new (&vector->data[vector->count]) SessionRefRecord(*record);
  ++vector->count;
  return 1;
}

void SessionRefVectorClear(SessionRefVector* vector) {
  for (uint32_t i = 0; i < vector->count; ++i) vector->data[i].~SessionRefRecord();
  vector->count = 0;
}

void SessionRefVectorRelease(SessionRefVector* vector) {
  // The destructors must run while the storage still exists.
  SessionRefVectorClear(vector);
  if (vector->data != nullptr) OnlineFreeAlt(vector->data);
  vector->data = nullptr;
  vector->count = 0;
  vector->capacity = 0;
}

uint32_t SessionRefVectorAssign(SessionRefVector* vector, const SessionRefVector* other) {
  // Without this check the release below would destroy the source.
  if (vector == other) return 1;
  SessionRefVectorRelease(vector);
  vector->allocationTag = other->allocationTag;
  vector->growthStep = other->growthStep != 0 ? other->growthStep : kSessionRefGrowthStep;
  if (other->capacity == 0) return 1;
  // Reserves the source's capacity rather than its count, so the copy keeps at least the same
  // spare room.
  if (!SessionRefVectorReserve(vector, other->capacity)) return 0;
  for (uint32_t i = 0; i < other->count; ++i) new (&vector->data[i]) SessionRefRecord(other->data[i]);
  vector->count = other->count;
  return 1;
}

SessionRefListPayload::SessionRefListPayload() : ClientPayload(kSessionRefListPayloadType) {
  sessions.allocationTag = kClientPayloadAllocTag;
  sessions.growthStep = kSessionRefGrowthStep;
}

SessionRefListPayload::~SessionRefListPayload() { SessionRefVectorRelease(&sessions); }

// Tag and growth step survive, so the list can be filled again afterwards.
void SessionRefListPayload::Clear() { SessionRefVectorRelease(&sessions); }

ClientPayload* SessionRefListPayload::Clone() const {
  auto* copy = OnlineNew<SessionRefListPayload>(kClientPayloadAllocTag);
  if (copy == nullptr) return nullptr;
  // A failed copy leaves the clone's list empty; the clone is still given.
  SessionRefVectorAssign(&copy->sessions, &sessions);
  // The field is public and may differ from the type the constructor set.
  copy->payloadType = payloadType;
  return copy;
}

uint32_t SessionRefListAdd(SessionRefListPayload* payload, const Id64* id, const PeerAddressValue* host,
                           const SessionIdValue* sessionId, const SessionKeyValue* key) {
  SessionRefRecord record;
  record.host.address = host->address;
  record.userId.value = id->value;
  record.sessionId = *sessionId;
  record.key = *key;
  return SessionRefVectorPushBack(&payload->sessions, &record);
}

ClientPayload* EmptyClientPayload::Clone() const {
  auto* copy = OnlineNew<EmptyClientPayload>(kClientPayloadAllocTag);
  if (copy == nullptr) return nullptr;
  copy->payloadType = payloadType;
  return copy;
}

DataBlockPayload::~DataBlockPayload() { Clear(); }

void DataBlockPayload::Clear() {
  if (data != nullptr) OnlineFree(data);
  data = nullptr;
  length = 0;
}

ClientPayload* DataBlockPayload::Clone() const {
  auto* copy = OnlineNew<DataBlockPayload>(kClientPayloadAllocTag);
  if (copy == nullptr) return nullptr;
  // A failed copy leaves the clone empty; the clone is still given.
  DataBlockPayloadSetData(copy, data, length);
  copy->payloadType = payloadType;
  return copy;
}

uint32_t DataBlockPayloadSetData(DataBlockPayload* payload, const void* bytes, uint32_t length) {
  // Frees the old block before copying, so the bytes must not point into this payload's own data.
  payload->Clear();
  if (bytes == nullptr || length == 0) return 1;
  SetOnlineAllocTag(kClientPayloadAllocTag);
  void* block = OnlineAlloc(length);
  SetOnlineAllocTag(0);
  if (block == nullptr) return 0;
  OnlineMemCopy(block, bytes, length);
  payload->data = static_cast<uint8_t*>(block);
  payload->length = length;
  return 1;
}
