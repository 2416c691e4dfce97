/*
 * Deep copying, moving and destroying for the keyed value sets, the rows and the enumerate reply
 * entries, plus the vectors that hold them. The templates in the header do the vector work and
 * reach an element through its Ops struct: growing constructs a slot, moves the old element in and
 * destroys the old one, while appending and assigning copy. The calls that can fail return 0, and
 * a failed record copy may leave the destination partly written. A moved-from element is emptied
 * of its buffers, because it is destroyed straight afterwards.
 */
#include "online/requests/keyed_values.h"

#include <cstring>

// The destination must be freshly constructed, since its old payload is overwritten without being
// released. ClassVectorGrow keeps to this by constructing the slot just before the move.
void KeyedValueOps::Move(KeyedValue* d, KeyedValue* s) {
  d->key = s->key;
  d->typeByte = s->typeByte;
  // The value's payload changes hands: nothing is copied that could fail.
  d->value.value = s->value.value;
  d->value.allocationTag = s->value.allocationTag;
  d->value.owned = s->value.owned;
  // The source gives up ownership, so destroying it right after the move leaves alone the payload
  // the destination now holds.
  s->value.value = VariantValue{};
  s->value.owned = 0;
}

// The value must not be an element of this same vector: growing moves and destroys the old
// elements before the value is read.
uint32_t KeyedValueVectorAppend(KeyedValueVector* v, const KeyedValue* value) {
  if (!KeyedValueVectorReserve(v, 1) || v->data == nullptr) return 0;
  KeyedValue* slot = &v->data[v->count];
  KeyedValueOps::Construct(slot);
  if (!KeyedValueOps::Assign(slot, value)) {
    // The spare slot goes back to zero bytes, the state Construct expects of a slot it is given.
    KeyedValueOps::Destroy(slot);
    std::memset(static_cast<void*>(slot), 0, sizeof(KeyedValue));
    return 0;
  }
  // Counted last, so DestroyKeyedValues and later appends never meet a slot whose copy failed.
  ++v->count;
  return 1;
}

// Rows derive from this class, so their values are freed here too, after the row's own members are
// gone.
PropertyValueList::~PropertyValueList() { KeyedValueSetClear(this); }

// Unlike DestroyKeyedValues this gives the storage back as well. A set that is already empty
// passes through unchanged, and a cleared set can be filled again, because the tag and growth step
// survive.
void KeyedValueSetClear(PropertyValueList* set) {
  DestroyKeyedValues(&set->values);
  if (set->values.data != nullptr) OnlineFreeAlt(set->values.data);
  set->values.data = nullptr;
  set->values.count = 0;
  set->values.capacity = 0;
}

// Both key and type byte must match: key 5 with type 1 and key 5 with type 2 are two elements. The
// set holds no duplicates only as long as additions come through here, as KeyedValueVectorAppend
// does not look for one.
uint32_t KeyedValueSetPut(PropertyValueList* set, const KeyedValue* value) {
  KeyedValueVector& v = set->values;
  for (uint32_t i = 0; i < v.count; ++i) {
    if (v.data[i].key == value->key && v.data[i].typeByte == value->typeByte)
      return KeyedValueOps::Assign(&v.data[i], value);
  }
  return KeyedValueVectorAppend(&v, value);
}

// Builds a temporary element and puts a copy of it into the set, so the temporary's own value is
// released on return. If the value cannot be taken into the temporary, the set is left untouched.
uint32_t KeyedValueSetSet(PropertyValueList* set, uint32_t key, uint8_t typeByte, const VariantValue* value) {
  KeyedValue temporary;
  temporary.key = key;
  temporary.typeByte = typeByte;
  if (!VariantSetValue(&temporary.value, value)) return 0;
  return KeyedValueSetPut(set, &temporary);
}

IdPropertyItem::IdPropertyItem() { RowRecordReset(this); }

// Also the body of the constructor, so a new row and a reset row are in the same state. The
// cleared keyWord is 0xFFFFFFFF, not 0.
void RowRecordReset(IdPropertyItem* row) {
  row->firstValue = 0;
  row->secondValue = 0;
  row->ownerId.value = 0;
  row->ownerName.Clear();
  row->flagByte = 0;
  row->keyWord = 0xFFFFFFFFu;
  KeyedValueSetClear(row);
}

// A failed name copy does not stop the rest: the values are still copied and the result is 0. The
// destination is then a mix, to be reset or deleted rather than used as a row.
uint32_t RowRecordAssign(IdPropertyItem* destination, const IdPropertyItem* source) {
  if (destination == source) return 1;
  destination->firstValue = source->firstValue;
  destination->secondValue = source->secondValue;
  destination->ownerId.value = source->ownerId.value;
  const uint32_t named = OnlineStringAssign(&destination->ownerName, source->ownerName.data);
  destination->keyWord = source->keyWord;
  destination->flagByte = source->flagByte;
  const uint32_t values = KeyedValueVectorAssign(&destination->values, &source->values);
  return named && values ? 1 : 0;
}

// Bit 0 of flags decides whether the storage is freed after the destructor. With 0 the row is
// destroyed in place, as needed for a row inside other storage.
void RowRecordDelete(IdPropertyItem* row, uint32_t flags) {
  if (row == nullptr) return;
  row->~IdPropertyItem();
  if (flags & 1) OnlineFree(row);
}

void RowEntryDelete(IdPropertyEntry* entry, uint32_t flags) {
  if (entry == nullptr) return;
  entry->~IdPropertyEntry();
  if (flags & 1) OnlineFree(entry);
}

namespace {

// The element operations the vector templates use for row entries. Assign makes deep copies and
// can fail; Move hands buffers over and cannot.
struct RowEntryOps {
  static void Construct(IdPropertyEntry* slot) { new (slot) IdPropertyEntry; }
  static uint32_t Assign(IdPropertyEntry* d, const IdPropertyEntry* s) {
    d->word = s->word;
    return RowRecordAssign(&d->row, &s->row);
  }
  static void Move(IdPropertyEntry* d, IdPropertyEntry* s) {
    d->word = s->word;
    IdPropertyItem& to = d->row;
    IdPropertyItem& from = s->row;
    to.firstValue = from.firstValue;
    to.secondValue = from.secondValue;
    to.ownerId.value = from.ownerId.value;
    to.flagByte = from.flagByte;
    to.keyWord = from.keyWord;
    // The name's buffer and the values' storage change hands.
    to.ownerName.Clear();
    to.ownerName.data = from.ownerName.data;
    to.ownerName.capacity = from.ownerName.capacity;
    from.ownerName.data = nullptr;
    from.ownerName.capacity = 0;
    // The destination's own storage is freed before its vector head is overwritten, or it would be
    // lost. The source head is then emptied, since Destroy on the source would otherwise free the
    // values now held here.
    KeyedValueSetClear(&to);
    to.values = from.values;
    from.values.data = nullptr;
    from.values.count = 0;
    from.values.capacity = 0;
  }
  static void Destroy(IdPropertyEntry* e) { RowEntryDelete(e, 0); }
};

}  // namespace

uint32_t RowEntryVectorGrow(RowEntryVector* v, uint32_t amount) {
  return ClassVectorGrow<IdPropertyEntry, RowEntryOps>(v, amount);
}

// The request is rounded up to whole growth steps: with step 16 and too little room, n = 1 grows
// by 16 and n = 20 grows by 32.
uint32_t RowEntryVectorReserve(RowEntryVector* v, uint32_t n) {
  return ClassVectorReserve<IdPropertyEntry, RowEntryOps, &RowEntryVectorGrow>(v, n);
}

uint32_t RowEntryVectorAppend(RowEntryVector* v, const IdPropertyEntry* entry) {
  if (!RowEntryVectorReserve(v, 1) || v->data == nullptr) return 0;
  IdPropertyEntry* slot = &v->data[v->count];
  RowEntryOps::Construct(slot);
  if (!RowEntryOps::Assign(slot, entry)) {
    RowEntryOps::Destroy(slot);
    std::memset(static_cast<void*>(slot), 0, sizeof(IdPropertyEntry));
    return 0;
  }
  ++v->count;
  return 1;
}

// The old elements and storage go first, so a failure does not bring them back. The count rises
// before each element is copied: a copy failing at index 2 leaves count 3, all constructed and fit
// for DestroyRowEntries.
uint32_t RowEntryVectorAssign(RowEntryVector* destination, const RowEntryVector* source) {
  return ClassVectorAssign<IdPropertyEntry, RowEntryOps, &RowEntryVectorGrow>(destination, source);
}

void DestroyRowEntries(RowEntryVector* v) { ClassVectorDestroyAll<IdPropertyEntry, RowEntryOps>(v); }

void RowEntryReset(IdPropertyEntry* entry) {
  entry->word = 0;
  RowRecordReset(&entry->row);
}

// The answer 1 means leave the row out, so the operator describes the rows to drop: with op 0 and
// threshold 10, value 12 gives 1 and value 10 gives 0. The first parameter is not read.
uint32_t RowFilterCompare(const void*, uint32_t op, int64_t threshold, int64_t value) {
  switch (op) {
    case 0:
      return value > threshold ? 1u : 0u;
    case 1:
      return value >= threshold ? 1u : 0u;
    case 2:
      return value < threshold ? 1u : 0u;
    case 3:
      return value <= threshold ? 1u : 0u;
    case 4:
      return value == threshold ? 1u : 0u;
    case 5:
      return value != threshold ? 1u : 0u;
    default:
      return 1;
  }
}

void StorageEnumerateReplyEntry::Reset() {
  wordA = 0;
  wordB = 0;
  wordC = 0;
  firstText.Clear();
  secondText.Clear();
  id.value = 0;
}

// As with the rows, a failed first text does not keep the second text and the id from being
// copied; the result is 0 if either text failed.
uint32_t NamedIdRecordAssign(StorageEnumerateReplyEntry* destination,
                             const StorageEnumerateReplyEntry* source) {
  if (destination == source) return 1;
  destination->wordA = source->wordA;
  destination->wordB = source->wordB;
  destination->wordC = source->wordC;
  const uint32_t first = OnlineStringAssign(&destination->firstText, source->firstText.data);
  const uint32_t second = OnlineStringAssign(&destination->secondText, source->secondText.data);
  destination->id.value = source->id.value;
  return first && second ? 1 : 0;
}

void NamedIdRecordDelete(StorageEnumerateReplyEntry* record, uint32_t flags) {
  if (record == nullptr) return;
  record->~StorageEnumerateReplyEntry();
  if (flags & 1) OnlineFree(record);
}

namespace {

// Takes over the buffer without allocating. The receiver's old text is cleared first, and the
// giver ends with no buffer, so its later destruction cannot free the one handed over.
void MoveOnlineText(OnlineString* to, OnlineString* from) {
  to->Clear();
  to->data = from->data;
  to->capacity = from->capacity;
  from->data = nullptr;
  from->capacity = 0;
}

struct NamedIdOps {
  static void Construct(StorageEnumerateReplyEntry* slot) { new (slot) StorageEnumerateReplyEntry; }
  static uint32_t Assign(StorageEnumerateReplyEntry* d, const StorageEnumerateReplyEntry* s) {
    return NamedIdRecordAssign(d, s);
  }
  static void Move(StorageEnumerateReplyEntry* d, StorageEnumerateReplyEntry* s) {
    d->wordA = s->wordA;
    d->wordB = s->wordB;
    d->wordC = s->wordC;
    d->id.value = s->id.value;
    MoveOnlineText(&d->firstText, &s->firstText);
    MoveOnlineText(&d->secondText, &s->secondText);
  }
  static void Destroy(StorageEnumerateReplyEntry* r) { NamedIdRecordDelete(r, 0); }
};

}  // namespace

// A named function rather than the bare template, so that reserve and assign below can take it as
// their Grow argument and share this one growth path.
uint32_t NamedIdVectorGrow(NamedIdVector* v, uint32_t amount) {
  return ClassVectorGrow<StorageEnumerateReplyEntry, NamedIdOps>(v, amount);
}

uint32_t NamedIdVectorReserve(NamedIdVector* v, uint32_t n) {
  return ClassVectorReserve<StorageEnumerateReplyEntry, NamedIdOps, &NamedIdVectorGrow>(v, n);
}

uint32_t NamedIdVectorAssign(NamedIdVector* destination, const NamedIdVector* source) {
  return ClassVectorAssign<StorageEnumerateReplyEntry, NamedIdOps, &NamedIdVectorGrow>(destination, source);
}

// Follows the same order as the other appends: room first, then construct, copy, and count only on
// success. A failed copy leaves the count as it was, though the vector may have grown.
uint32_t NamedIdVectorAppend(NamedIdVector* v, const StorageEnumerateReplyEntry* record) {
  if (!NamedIdVectorReserve(v, 1) || v->data == nullptr) return 0;
  StorageEnumerateReplyEntry* slot = &v->data[v->count];
  NamedIdOps::Construct(slot);
  if (!NamedIdOps::Assign(slot, record)) {
    NamedIdOps::Destroy(slot);
    std::memset(static_cast<void*>(slot), 0, sizeof(StorageEnumerateReplyEntry));
    return 0;
  }
  ++v->count;
  return 1;
}

void DestroyNamedIdRecords(NamedIdVector* v) {
  ClassVectorDestroyAll<StorageEnumerateReplyEntry, NamedIdOps>(v);
}
