#include "online/requests/task_records.h"

#include <cstring>
#include <new>

namespace {

struct RowRecordOps {
  static void Construct(IdPropertyItem* slot) { new (slot) IdPropertyItem; }
  static uint32_t Assign(IdPropertyItem* d, const IdPropertyItem* s) { return RowRecordAssign(d, s); }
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
  static void Destroy(IdPropertyItem* r) { RowRecordDelete(r, 0); }
};

template <typename T>
T* NewClearedTaskRecord() {
  SetOnlineAllocTag(kTaskRecordAllocTag);
  void* place = OnlineAlloc(sizeof(T));
  SetOnlineAllocTag(0);
  return place != nullptr ? new (place) T : nullptr;
}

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

uint32_t PeerIdRecordVectorAppend(PeerIdRecordVector* v, const PeerIdRecord* record) {
  if (!ClassVectorReserve<PeerIdRecord, PeerIdRecordOps>(v, 1) || v->data == nullptr) return 0;
  PeerIdRecordOps::Construct(&v->data[v->count]);
  PeerIdRecordOps::Assign(&v->data[v->count], record);
  ++v->count;
  return 1;
}

void DestroyPeerIdRecords(PeerIdRecordVector* v) { ClassVectorDestroyAll<PeerIdRecord, PeerIdRecordOps>(v); }

TaskReply16::~TaskReply16() {
  DestroyPeerIdRecords(&records);
  PtrVectorFree(&records);
}

void TaskReply16::Reset() {
  DestroyPeerIdRecords(&records);
  PtrVectorFree(&records);
  typeCode = 0;
}

TaskMessage* TaskReply16::Clone() const {
  return CloneTaskList(this, [this](TaskReply16* copy) {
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
  if (!RowRecordOps::Assign(slot, row)) {
    RowRecordOps::Destroy(slot);
    std::memset(static_cast<void*>(slot), 0, sizeof(IdPropertyItem));
    return 0;
  }
  ++v->count;
  return 1;
}

void DestroyRowRecords(RowRecordVector* v) { ClassVectorDestroyAll<IdPropertyItem, RowRecordOps>(v); }

TaskReply42::~TaskReply42() {
  DestroyNamedIdRecords(&records);
  PtrVectorFree(&records);
}

void TaskReply42::Reset() {
  total = 0;
  DestroyNamedIdRecords(&records);
  PtrVectorFree(&records);
  typeCode = 0;
}

TaskMessage* TaskReply42::Clone() const {
  return CloneTaskList(this, [this](TaskReply42* copy) {
    copy->total = total;
    return NamedIdVectorAssign(&copy->records, &records);
  });
}

TaskReply36::~TaskReply36() {
  DestroyRowRecords(&rows);
  PtrVectorFree(&rows);
}

void TaskReply36::Reset() {
  DestroyRowRecords(&rows);
  PtrVectorFree(&rows);
  wordA = 0;
  wordB = 0;
  typeCode = 0;
}

TaskMessage* TaskReply36::Clone() const {
  return CloneTaskList(this, [this](TaskReply36* copy) {
    copy->wordA = wordA;
    copy->wordB = wordB;
    if (!RowRecordVectorReserve(&copy->rows, rows.count)) return uint32_t(0);
    for (uint32_t i = 0; i < rows.count; ++i) {
      if (!RowRecordVectorAppend(&copy->rows, &rows.data[i])) return uint32_t(0);
    }
    return uint32_t(1);
  });
}

TaskMessage37::~TaskMessage37() {
  DestroyRowEntries(&rows);
  PtrVectorFree(&rows);
}

void TaskMessage37::Reset() {
  flagByte = 255;
  DestroyRowEntries(&rows);
  PtrVectorFree(&rows);
  ownOwners = 0;
}

TaskMessage* TaskMessage37::Clone() const {
  return CloneTaskList(this, [this](TaskMessage37* copy) {
    copy->flagByte = flagByte;
    copy->ownOwners = ownOwners;
    return RowEntryVectorAssign(&copy->rows, &rows);
  });
}

TaskMessage36::~TaskMessage36() { RefVectorRelease(&ids); }

void TaskMessage36ResetThunk(PropertyValueList* part) { static_cast<TaskMessage36*>(part)->Reset(); }

void TaskMessage36::Reset() {
  wordA = 0;
  wordB = 0xFFFFFFFFu;
  RefVectorRelease(&ids);
  value = 0;
  lastWord = 0;
  KeyedValueSetClear(this);
}

TaskMessage* TaskMessage36::Clone() const {
  return CloneTaskList(this, [this](TaskMessage36* copy) { return TaskParams36Assign(copy, this); });
}

uint32_t TaskParams36Assign(TaskMessage36* destination, const TaskMessage36* source) {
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

void TaskParams36Delete(TaskMessage36* record, uint32_t flags) { TaskMessageDelete(record, flags); }

void TaskParams36DeleteThunk(PropertyValueList* part, uint32_t flags) {
  TaskParams36Delete(static_cast<TaskMessage36*>(part), flags);
}
