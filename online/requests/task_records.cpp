/*
 * Manages the memory of the task messages and replies that carry lists. Small operation structs
 * tell the shared vector helpers how to construct, copy, move and destroy an element, and an
 * append raises the count only once the element is complete. Destructors and resets release the
 * lists, and a reset also restores the plain fields. Clones go through CloneTaskList, which gives
 * back a whole copy or null.
 */
#include "online/requests/task_records.h"

#include <cstring>
#include <new>

namespace {

struct RowRecordOps {
  static void Construct(IdPropertyItem* slot) { new (slot) IdPropertyItem; }
  static uint32_t Assign(IdPropertyItem* d, const IdPropertyItem* s) { return RowRecordAssign(d, s); }
  // Hands the name buffer and the value array over instead of copying them, so it cannot fail. The
  // destination must be a constructed record other than the source: what it held is cleared first,
  // and the source's pointers are nulled so that destroying it does not free what was handed over.
  static void Move(IdPropertyItem* d, IdPropertyItem* s) {
    d->firstValue = s->firstValue;
    d->secondValue = s->secondValue;
    d->ownerId.value = s->ownerId.value;
    d->flagByte = s->flagByte;
    d->keyWord = s->keyWord;
    d->ownerName.Clear();
    d->ownerName.data = s->ownerName.data;
    d->ownerName.capacity = s->ownerName.capacity;
    s->ownerName.data = nullptr;
    s->ownerName.capacity = 0;
    KeyedValueSetClear(d);
    d->values = s->values;
    s->values.data = nullptr;
    s->values.count = 0;
    s->values.capacity = 0;
  }
  // A slot is part of the vector's storage and cannot be freed by itself, hence the flags of 0.
  static void Destroy(IdPropertyItem* r) { RowRecordDelete(r, 0); }
};

template <typename T>
T* NewClearedTaskRecord() {
  // The tag is set for this one allocation and put back to 0 before the constructor runs.
  SetOnlineAllocTag(kTaskRecordAllocTag);
  void* place = OnlineAlloc(sizeof(T));
  SetOnlineAllocTag(0);
  return place != nullptr ? new (place) T : nullptr;
}

// The fill callback gets a newly built copy and returns 0 on failure; the partly filled copy is
// then destroyed and freed. The type code is taken from the source, since a reply that was reset
// holds 0 there.
template <typename T, typename Fill>
TaskMessage* CloneTaskList(const T* source, Fill fill) {
  T* copy = NewClearedTaskRecord<T>();
  if (copy == nullptr) return nullptr;
  if (!fill(copy)) {
    TaskMessageDelete(copy, 1);
    return nullptr;
  }
  copy->typeCode = source->typeCode;
  return copy;
}

// Peer id records hold only plain values: a copy cannot fail.
struct PeerIdRecordOps {
  static void Construct(PeerIdRecord* slot) { new (slot) PeerIdRecord; }
  static uint32_t Assign(PeerIdRecord* d, const PeerIdRecord* s) {
    *d = *s;
    return 1;
  }
  static void Move(PeerIdRecord* d, PeerIdRecord* s) { *d = *s; }
  static void Destroy(PeerIdRecord* r) { r->~PeerIdRecord(); }
};

}  // namespace

// Returns 0 with the count unchanged when no room can be had. With a count of 3, the new record is
// built in slot 3 and the count then becomes 4.
uint32_t PeerIdRecordVectorAppend(PeerIdRecordVector* v, const PeerIdRecord* record) {
  if (!ClassVectorReserve<PeerIdRecord, PeerIdRecordOps>(v, 1) || v->data == nullptr) return 0;
  PeerIdRecordOps::Construct(&v->data[v->count]);
  PeerIdRecordOps::Assign(&v->data[v->count], record);
  ++v->count;
  return 1;
}

void DestroyPeerIdRecords(PeerIdRecordVector* v) { ClassVectorDestroyAll<PeerIdRecord, PeerIdRecordOps>(v); }

PeerSessionLookupReply::~PeerSessionLookupReply() {
  // The records are destroyed before the storage they lie in is freed; this order holds for the
  // other lists here too.
  DestroyPeerIdRecords(&records);
  PtrVectorFree(&records);
}

void PeerSessionLookupReply::Reset() {
  DestroyPeerIdRecords(&records);
  PtrVectorFree(&records);
  typeCode = 0;
}

TaskMessage* PeerSessionLookupReply::Clone() const {
  return CloneTaskList(this, [this](PeerSessionLookupReply* copy) {
    for (uint32_t i = 0; i < records.count; ++i) {
      if (!PeerIdRecordVectorAppend(&copy->records, &records.data[i])) return uint32_t(0);
    }
    return uint32_t(1);
  });
}

uint32_t RowRecordVectorReserve(RowRecordVector* v, uint32_t n) {
  return ClassVectorReserve<IdPropertyItem, RowRecordOps>(v, n);
}

uint32_t RowRecordVectorAppend(RowRecordVector* v, const IdPropertyItem* row) {
  if (!RowRecordVectorReserve(v, 1) || v->data == nullptr) return 0;
  IdPropertyItem* slot = &v->data[v->count];
  RowRecordOps::Construct(slot);
  // Copying a row can fail, unlike a peer id record. The slot is then destroyed and zeroed, and
  // the count stays as it was, so the vector never shows a partial row.
  if (!RowRecordOps::Assign(slot, row)) {
    RowRecordOps::Destroy(slot);
    std::memset(static_cast<void*>(slot), 0, sizeof(IdPropertyItem));
    return 0;
  }
  ++v->count;
  return 1;
}

void DestroyRowRecords(RowRecordVector* v) { ClassVectorDestroyAll<IdPropertyItem, RowRecordOps>(v); }

StorageEnumerateReply::~StorageEnumerateReply() {
  DestroyNamedIdRecords(&records);
  PtrVectorFree(&records);
}

void StorageEnumerateReply::Reset() {
  total = 0;
  DestroyNamedIdRecords(&records);
  PtrVectorFree(&records);
  typeCode = 0;
}

TaskMessage* StorageEnumerateReply::Clone() const {
  return CloneTaskList(this, [this](StorageEnumerateReply* copy) {
    copy->total = total;
    // The result of the list copy decides whether the clone is kept.
    return NamedIdVectorAssign(&copy->records, &records);
  });
}

StatsReadReply::~StatsReadReply() {
  DestroyRowRecords(&rows);
  PtrVectorFree(&rows);
}

void StatsReadReply::Reset() {
  DestroyRowRecords(&rows);
  PtrVectorFree(&rows);
  wordA = 0;
  wordB = 0;
  typeCode = 0;
}

TaskMessage* StatsReadReply::Clone() const {
  return CloneTaskList(this, [this](StatsReadReply* copy) {
    copy->wordA = wordA;
    copy->wordB = wordB;
    // Room for the whole list is requested once, ahead of the appends, which each ask for one
    // slot.
    if (!RowRecordVectorReserve(&copy->rows, rows.count)) return uint32_t(0);
    for (uint32_t i = 0; i < rows.count; ++i) {
      if (!RowRecordVectorAppend(&copy->rows, &rows.data[i])) return uint32_t(0);
    }
    return uint32_t(1);
  });
}

StatsWriteMessage::~StatsWriteMessage() {
  DestroyRowEntries(&rows);
  PtrVectorFree(&rows);
}

// The cleared flagByte is 255, not 0. The type code is left alone here, whereas the replies set
// theirs to 0.
void StatsWriteMessage::Reset() {
  flagByte = 255;
  DestroyRowEntries(&rows);
  PtrVectorFree(&rows);
  ownOwners = 0;
}

TaskMessage* StatsWriteMessage::Clone() const {
  return CloneTaskList(this, [this](StatsWriteMessage* copy) {
    copy->flagByte = flagByte;
    copy->ownOwners = ownOwners;
    return RowEntryVectorAssign(&copy->rows, &rows);
  });
}

StatsReadMessage::~StatsReadMessage() { RefVectorRelease(&ids); }

// The part must be the PropertyValueList base of a StatsReadMessage; the cast finds the whole
// object from it without a check at run time.
void StatsReadMessageResetThunk(PropertyValueList* part) { static_cast<StatsReadMessage*>(part)->Reset(); }

void StatsReadMessage::Reset() {
  wordA = 0;
  // The cleared wordB has all bits set, unlike the other words.
  wordB = 0xFFFFFFFFu;
  RefVectorRelease(&ids);
  value = 0;
  lastWord = 0;
  KeyedValueSetClear(this);
}

TaskMessage* StatsReadMessage::Clone() const {
  return CloneTaskList(this, [this](StatsReadMessage* copy) { return StatsReadMessageAssign(copy, this); });
}

// Both lists are copied even if the first copy fails, and 1 is returned only if both succeed.
// After a 0 the destination is already partly overwritten, so it should be dropped or reset, as
// CloneTaskList does by deleting it.
uint32_t StatsReadMessageAssign(StatsReadMessage* destination, const StatsReadMessage* source) {
  if (destination == source) return 1;
  destination->wordA = source->wordA;
  destination->wordB = source->wordB;
  destination->value = source->value;
  destination->lastWord = source->lastWord;
  const uint32_t ids = Id64ArrayAssign(&destination->ids, &source->ids);
  destination->typeCode = source->typeCode;
  const uint32_t values = KeyedValueVectorAssign(&destination->values, &source->values);
  return ids && values ? 1 : 0;
}

void StatsReadMessageDelete(StatsReadMessage* record, uint32_t flags) { TaskMessageDelete(record, flags); }

// The cast back to the whole message matters when bit 0 is set, because the storage is freed by
// the message's address, not the part's.
void StatsReadMessageDeleteThunk(PropertyValueList* part, uint32_t flags) {
  StatsReadMessageDelete(static_cast<StatsReadMessage*>(part), flags);
}
