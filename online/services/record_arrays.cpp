/*
 * Grows, appends to and releases arrays of peer records and enumeration entries through two shared
 * templates. A small Ops struct per element type tells the templates how to construct, copy, move
 * and destroy that type, so the public functions just pick the pair. Callers append, which grows
 * the storage on demand, and release once at the end.
 */
#include "online/services/record_arrays.h"

#include <cstring>
#include <new>

#include "online/requests/keyed_values.h"

namespace {

struct PeerRecordOps {
  static void Construct(PeerIdRecord* slot) { new (slot) PeerIdRecord; }
  static uint32_t Assign(PeerIdRecord* d, const PeerIdRecord* s) {
    d->id = s->id;
    d->address = s->address;
    d->value8 = s->value8;
    d->value16 = s->value16;
    // The copy has no failing step, which is why the append template can ignore this answer.
    return 1;
  }
  static void Move(PeerIdRecord* d, PeerIdRecord* s) { Assign(d, s); }
  static void Destroy(PeerIdRecord* e) { e->~PeerIdRecord(); }
};

struct EnumEntryOps {
  static void Construct(EnumEntryRecord* slot) { new (slot) EnumEntryRecord; }
  static uint32_t Assign(EnumEntryRecord* d, const EnumEntryRecord* s) {
    *d = *s;
    return 1;
  }
  static void Move(EnumEntryRecord* d, EnumEntryRecord* s) { *d = *s; }
  static void Destroy(EnumEntryRecord* e) { e->~EnumEntryRecord(); }
};

template <typename T, typename Ops>
uint32_t RecordArrayAppend(OnlineArrayHead<T>* array, const T& value) {
  // With capacity 16, a count of 14 appends directly (16 <= 15 is false) and becomes 15; at 15 the
  // array grows first, so the last slot stays unused.
  if (array->capacity <= array->count + 1 && !ClassVectorGrow<T, Ops>(array, 0)) return 0;
  if (array->data == nullptr) return 0;
  // The slot needs a live object before it can be assigned to, and the count rises last.
  Ops::Construct(&array->data[array->count]);
  Ops::Assign(&array->data[array->count], &value);
  ++array->count;
  return 1;
}

template <typename T, typename Ops>
void RecordArrayRelease(OnlineArrayHead<T>* array) {
  // The elements go while their storage still exists. Capacity 0 afterwards makes the next append
  // grow first.
  ClassVectorDestroyAll<T, Ops>(array);
  if (array->data != nullptr) OnlineFreeAlt(array->data);
  array->data = nullptr;
  array->capacity = 0;
}

}  // namespace

uint32_t PeerRecordArrayGrow(PeerRecordArray* array, uint32_t extra) {
  return ClassVectorGrow<PeerIdRecord, PeerRecordOps>(array, extra);
}

uint32_t PeerRecordArrayAppend(PeerRecordArray* array, const PeerIdRecord& record) {
  return RecordArrayAppend<PeerIdRecord, PeerRecordOps>(array, record);
}

void PeerRecordArrayRelease(PeerRecordArray* array) {
  RecordArrayRelease<PeerIdRecord, PeerRecordOps>(array);
}

uint32_t PtrArrayAppend(WordArray* array, const uint32_t* value) {
  return value != nullptr ? PtrVectorPushBack(array, value) : 0;
}

EnumEntryRecord::EnumEntryRecord(const EnumEntryRecord& other) : tag(other.tag) {
  std::memcpy(entry, other.entry, kEnumEntryBytes);
}

EnumEntryRecord& EnumEntryRecord::operator=(const EnumEntryRecord& other) {
  tag = other.tag;
  // Copies the entry bytes alone; the object has a virtual table, so it must not be copied whole.
  std::memcpy(entry, other.entry, kEnumEntryBytes);
  return *this;
}

void EnumEntryRecord::Reset() { std::memset(entry, 0, kEnumEntryBytes); }

uint32_t EnumEntryRecordSet(EnumEntryRecord* record, const uint8_t* entry) {
  if (record == nullptr || entry == nullptr) return 0;
  std::memcpy(record->entry, entry, kEnumEntryBytes);
  return 1;
}

uint32_t EnumEntryRecordAppend(EnumEntryArray* array, const EnumEntryRecord& record) {
  return RecordArrayAppend<EnumEntryRecord, EnumEntryOps>(array, record);
}

void EnumEntryArrayRelease(EnumEntryArray* array) {
  RecordArrayRelease<EnumEntryRecord, EnumEntryOps>(array);
}

void Id64SetBytes(Id64* id, const uint8_t* bytes) {
  uint64_t v = 0;
  // Shifting makes the result independent of the host's byte order: six zero bytes, then 01 and
  // 02, give (1 << 8) | 2 = 0x102.
  for (int i = 0; i < 8; ++i) v = (v << 8) | bytes[i];
  id->value = v;
}
