// Keyed value sets and row records of the task records: a set holds at most
// one value per (key, type byte); a row has an owner (id and name), two
// 64-bit values, a flag byte, a key word and a keyed value set. Their vectors
// grow, reserve and assign on the library's class-element rule: whole growth
// steps, elements moved one at a time into zeroed storage.
#pragma once

#include <cstdint>
#include <new>

#include "online/online_array.h"
#include "online/root/online_alloc.h"
#include "online/values/id_values.h"
#include "online/values/online_string.h"
#include "online/variant.h"

// The task records' allocation tag.
inline constexpr uint32_t kTaskRecordAllocTag = 2;

// A value under a key and a type byte (an element of a vector, not
// polymorphic).
struct KeyedValue {
  KeyedValue() : value(kTaskRecordAllocTag) {}
  KeyedValue(const KeyedValue&) = delete;
  KeyedValue& operator=(const KeyedValue&) = delete;
  uint32_t key = 0;
  uint8_t typeByte = 0;
  Variant value;
};
using KeyedValueVector = OnlineArrayHead<KeyedValue>;

// The class-element vector operations, one algorithm for every element
// class: Ops supplies Construct (a default element in a zeroed slot), Assign
// (1, or 0 when a copy failed), Move (an element's contents into a fresh
// slot, nothing copied that could fail) and Destroy.
template <typename T, typename Ops>
uint32_t ClassVectorGrow(OnlineArrayHead<T>* v, uint32_t amount) {
  uint32_t capacity = 0;
  T* fresh = AllocateGrownStorage(v, amount, &capacity);
  if (fresh == nullptr) return 0;
  for (uint32_t i = 0; i < v->count && v->data != nullptr; ++i) {
    Ops::Construct(&fresh[i]);
    Ops::Move(&fresh[i], &v->data[i]);
    Ops::Destroy(&v->data[i]);
  }
  AdoptGrownStorage(v, fresh, capacity);
  return 1;
}

// Reserve and assign grow through Grow: an element class's own named grow
// operation where it has one.
template <typename T, typename Ops,
          uint32_t (*Grow)(OnlineArrayHead<T>*, uint32_t) = &ClassVectorGrow<T, Ops>>
uint32_t ClassVectorReserve(OnlineArrayHead<T>* v, uint32_t n) {
  if (n <= v->capacity - v->count) return 1;
  const uint32_t step = v->growthStep;
  if (step >= n) return Grow(v, step);
  if (step == 0) return Grow(v, n);
  const uint64_t amount = uint64_t(n / step) * step + (n % step != 0 ? step : 0);
  if (amount > 0xFFFFFFFFu) return 0;
  return Grow(v, uint32_t(amount));
}

template <typename T, typename Ops>
void ClassVectorDestroyAll(OnlineArrayHead<T>* v) {
  for (uint32_t i = 0; i < v->count; ++i) Ops::Destroy(&v->data[i]);
  v->count = 0;
}

template <typename T, typename Ops,
          uint32_t (*Grow)(OnlineArrayHead<T>*, uint32_t) = &ClassVectorGrow<T, Ops>>
uint32_t ClassVectorAssign(OnlineArrayHead<T>* destination, const OnlineArrayHead<T>* source) {
  if (destination == source) return 1;
  ClassVectorDestroyAll<T, Ops>(destination);
  if (destination->data != nullptr) OnlineFreeAlt(destination->data);
  destination->data = nullptr;
  destination->capacity = 0;
  destination->allocationTag = source->allocationTag;
  destination->growthStep = source->growthStep != 0 ? source->growthStep : 16;
  if (source->capacity == 0) return 1;
  if (!ClassVectorReserve<T, Ops, Grow>(destination, source->capacity)) return 0;
  for (uint32_t i = 0; i < source->count; ++i) {
    Ops::Construct(&destination->data[i]);
    destination->count = i + 1;
    if (!Ops::Assign(&destination->data[i], &source->data[i])) return 0;
  }
  return 1;
}

struct KeyedValueOps {
  static void Construct(KeyedValue* slot) { new (slot) KeyedValue; }
  static uint32_t Assign(KeyedValue* d, const KeyedValue* s) {
    d->key = s->key;
    d->typeByte = s->typeByte;
    return VariantAssign(&d->value, &s->value);
  }
  static void Move(KeyedValue* d, KeyedValue* s);
  static void Destroy(KeyedValue* e) { e->~KeyedValue(); }
};

inline uint32_t KeyedValueVectorGrow(KeyedValueVector* v, uint32_t amount) {
  return ClassVectorGrow<KeyedValue, KeyedValueOps>(v, amount);
}
inline uint32_t KeyedValueVectorReserve(KeyedValueVector* v, uint32_t n) {
  return ClassVectorReserve<KeyedValue, KeyedValueOps, &KeyedValueVectorGrow>(v, n);
}
inline uint32_t KeyedValueVectorAssign(KeyedValueVector* d, const KeyedValueVector* s) {
  return ClassVectorAssign<KeyedValue, KeyedValueOps, &KeyedValueVectorGrow>(d, s);
}
// Every value destroyed, count 0; the storage stays.
inline void DestroyKeyedValues(KeyedValueVector* v) { ClassVectorDestroyAll<KeyedValue, KeyedValueOps>(v); }
// 1 after appending a copy; 0 when the vector cannot grow or the copy fails
// (nothing is added then).
uint32_t KeyedValueVectorAppend(KeyedValueVector* v, const KeyedValue* value);

class PropertyValueList {
 public:
  PropertyValueList() = default;
  PropertyValueList(const PropertyValueList&) = delete;
  PropertyValueList& operator=(const PropertyValueList&) = delete;
  virtual ~PropertyValueList();

  KeyedValueVector values{kTaskRecordAllocTag, nullptr, 0, 0, 16};
};
// The values destroyed and their storage freed; tag and step kept.
void KeyedValueSetClear(PropertyValueList* set);
// Overwrites the element of the same key and type byte, else appends.
uint32_t KeyedValueSetPut(PropertyValueList* set, const KeyedValue* value);
uint32_t KeyedValueSetSet(PropertyValueList* set, uint32_t key, uint8_t typeByte, const VariantValue* value);

// A row of values.
class IdPropertyItem : public PropertyValueList {
 public:
  IdPropertyItem();                      // RowRecordCtor
  ~IdPropertyItem() override = default;  // RowRecordDtor

  int64_t firstValue = 0;
  int64_t secondValue = 0;
  Id64 ownerId;
  OnlineString ownerName{kTaskRecordAllocTag};
  uint8_t flagByte = 0;
  uint32_t keyWord = 0xFFFFFFFFu;
};
void RowRecordReset(IdPropertyItem* row);
// 1, or 0 when a copy failed.
uint32_t RowRecordAssign(IdPropertyItem* destination, const IdPropertyItem* source);
void RowRecordDelete(IdPropertyItem* row, uint32_t flags);

class IdPropertyEntry {
 public:
  IdPropertyEntry() = default;
  IdPropertyEntry(const IdPropertyEntry&) = delete;
  IdPropertyEntry& operator=(const IdPropertyEntry&) = delete;
  virtual ~IdPropertyEntry() = default;

  uint32_t word = 0;
  IdPropertyItem row;
};
void RowEntryDelete(IdPropertyEntry* entry, uint32_t flags);
// Word 0, then the row's reset.
void RowEntryReset(IdPropertyEntry* entry);
using RowEntryVector = OnlineArrayHead<IdPropertyEntry>;
uint32_t RowEntryVectorGrow(RowEntryVector* v, uint32_t amount);
uint32_t RowEntryVectorReserve(RowEntryVector* v, uint32_t n);
uint32_t RowEntryVectorAppend(RowEntryVector* v, const IdPropertyEntry* entry);
// The vector a copy of the other (its tag and growth step, 16 for 0); 0 when
// it could not grow or an element could not be copied.
uint32_t RowEntryVectorAssign(RowEntryVector* destination, const RowEntryVector* source);
void DestroyRowEntries(RowEntryVector* v);

// The same classes under the names the row and list operations of the enumerating
// requests use.

// 1 when a row whose value is `value` is left out under the operator code
// (0 v > t, 1 v >= t, 2 v < t, 3 v <= t, 4 v == t, 5 v != t, above 5 always).
uint32_t RowFilterCompare(const void* request, uint32_t op, int64_t threshold, int64_t value);

// An element of the enumerating results: three words, two texts and an id.
class StorageEnumerateReplyEntry {
 public:
  StorageEnumerateReplyEntry() = default;
  StorageEnumerateReplyEntry(const StorageEnumerateReplyEntry&) = delete;
  StorageEnumerateReplyEntry& operator=(const StorageEnumerateReplyEntry&) = delete;
  virtual ~StorageEnumerateReplyEntry() = default;
  // Words 0, texts and id cleared.
  virtual void Reset();

  uint32_t wordA = 0;
  OnlineString firstText{kTaskRecordAllocTag};
  OnlineString secondText{kTaskRecordAllocTag};
  uint32_t wordB = 0;
  Id64 id;
  uint32_t wordC = 0;
};
inline void NamedIdRecordReset(StorageEnumerateReplyEntry* r) { r->Reset(); }
// Words, both texts and the id; 0 when a text could not be copied.
uint32_t NamedIdRecordAssign(StorageEnumerateReplyEntry* destination,
                             const StorageEnumerateReplyEntry* source);
void NamedIdRecordDelete(StorageEnumerateReplyEntry* record, uint32_t flags);
using NamedIdVector = OnlineArrayHead<StorageEnumerateReplyEntry>;
uint32_t NamedIdVectorGrow(NamedIdVector* v, uint32_t amount);
uint32_t NamedIdVectorReserve(NamedIdVector* v, uint32_t n);
uint32_t NamedIdVectorAssign(NamedIdVector* destination, const NamedIdVector* source);
// 1 after appending a copy; 0 when the vector cannot grow or a copy fails.
uint32_t NamedIdVectorAppend(NamedIdVector* v, const StorageEnumerateReplyEntry* record);
// Every record destroyed, count 0; the storage stays.
void DestroyNamedIdRecords(NamedIdVector* v);
