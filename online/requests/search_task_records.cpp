#include "online/requests/search_task_records.h"

#include <cstring>
#include <new>

#include "online/requests/detail/task_record_clone.h"

using task_record_detail::CloneFilledRecord;

namespace {

uint32_t AssignSearchEntry(SessionSearchEntry* d, const SessionSearchEntry* s) {
  PeerAddressCopy(&d->address.address, &s->address.address);
  d->sessionId = s->sessionId;
  d->key = s->key;
  std::memcpy(d->counts, s->counts, sizeof(d->counts));
  return KeyedValueVectorAssign(&d->values, &s->values);
}

struct SearchEntryOps {
  static void Construct(SessionSearchEntry* slot) { new (slot) SessionSearchEntry; }
  static uint32_t Assign(SessionSearchEntry* d, const SessionSearchEntry* s) {
    return AssignSearchEntry(d, s);
  }
  static void Move(SessionSearchEntry* d, SessionSearchEntry* s) {
    PeerAddressCopy(&d->address.address, &s->address.address);
    d->sessionId = s->sessionId;
    d->key = s->key;
    std::memcpy(d->counts, s->counts, sizeof(d->counts));
    // The values' storage changes hands.
    KeyedValueSetClear(d);
    d->values = s->values;
    s->values.data = nullptr;
    s->values.count = 0;
    s->values.capacity = 0;
  }
  static void Destroy(SessionSearchEntry* e) { e->~SessionSearchEntry(); }
};

}  // namespace

void TaskMessage1::Reset() {
  userByte = 0;
  id.Clear();
  words[0] = 30;
  words[1] = words[2] = words[3] = 0;
}

void TaskMessage1Copy(TaskMessage1* message, const TaskMessage1* source) {
  message->typeCode = source->typeCode;
  message->userByte = source->userByte;
  message->id.value = source->id.value;
  std::memcpy(message->words, source->words, sizeof(message->words));
}

TaskMessage* TaskMessage1::Clone() const {
  return CloneFilledRecord(this, [this](TaskMessage1* c) {
    TaskMessage1Copy(c, this);
    return uint32_t(1);
  });
}

TaskMessage* TaskMessage2::Clone() const {
  return CloneFilledRecord(this, [](TaskMessage2*) { return uint32_t(1); });
}

void TaskReply1::Reset() {
  name.Clear();
  id.Clear();
}

TaskMessage* TaskReply1::Clone() const {
  return CloneFilledRecord(this, [this](TaskReply1* c) {
    c->id.value = id.value;
    return OnlineStringCopy(&c->name, &name);
  });
}

TaskMessage3::~TaskMessage3() { TaskParams3SetBlob(this, nullptr, 0); }

void TaskMessage3::Reset() {
  KeyedValueSetClear(this);
  byte = 255;
  std::memset(words, 0, sizeof(words));
  address.Clear();
  sessionId.Clear();
  key.Clear();
  TaskParams3SetBlob(this, nullptr, 0);
  flagWord = 1;
  lastWord = 0;
}

void TaskMessage3ResetThunk(PropertyValueList* part) { static_cast<TaskMessage3*>(part)->Reset(); }

uint32_t TaskParams3SetBlob(TaskMessage3* record, const uint8_t* bytes, uint32_t length) {
  if (record->blob != nullptr) HookFree2(record->blob);
  record->blob = nullptr;
  record->blobLength = 0;
  if (bytes == nullptr || length == 0) return 1;
  SetOnlineAllocTag(kTaskRecordAllocTag);
  auto* copy = static_cast<uint8_t*>(OnlineAlloc(length));
  SetOnlineAllocTag(0);
  if (copy == nullptr) return 0;
  OnlineMemCopy(copy, bytes, length);
  record->blob = copy;
  record->blobLength = length;
  return 1;
}

uint32_t TaskMessage3Assign(TaskMessage3* record, const TaskMessage3* source) {
  if (record == source) return 1;
  record->byte = source->byte;
  std::memcpy(record->words, source->words, sizeof(record->words));
  PeerAddressCopy(&record->address.address, &source->address.address);
  record->sessionId = source->sessionId;
  record->key = source->key;
  record->flagWord = source->flagWord;
  record->lastWord = source->lastWord;
  record->typeCode = source->typeCode;
  const uint32_t blob = TaskParams3SetBlob(record, source->blob, source->blobLength);
  const uint32_t values = KeyedValueVectorAssign(&record->values, &source->values);
  return blob && values ? 1 : 0;
}

TaskMessage* TaskMessage3::Clone() const {
  return CloneFilledRecord(this, [this](TaskMessage3* c) { return TaskMessage3Assign(c, this); });
}

void TaskReply3::Reset() {
  address.Clear();
  sessionId.Clear();
  key.Clear();
  value = 0;
}

TaskMessage* TaskReply3::Clone() const {
  return CloneFilledRecord(this, [this](TaskReply3* c) {
    PeerAddressCopy(&c->address.address, &address.address);
    c->sessionId = sessionId;
    c->key = key;
    c->value = value;
    return KeyedValueVectorAssign(&c->values, &values);
  });
}

uint32_t Entry16VectorAssign(Entry16Vector* vector, const Entry16Vector* source) {
  return WordArrayAssign(vector, source);
}

TaskMessage5::~TaskMessage5() {
  PtrVectorFree(&entries16);
  PtrVectorFree(&descriptors);
}

void TaskMessage5::Reset() {
  // The descriptor list keeps its entries.
  KeyedValueSetClear(this);
  PtrVectorFree(&entries16);
  byte = 0;
  std::memset(words, 0, sizeof(words));
  key.Clear();
  sessionId.Clear();
  address.Clear();
  word = 0;
  std::memset(block, 0, sizeof(block));
}

uint32_t TaskParams5Assign(TaskMessage5* record, const TaskMessage5* source) {
  if (record == source) return 1;
  record->byte = source->byte;
  std::memcpy(record->words, source->words, sizeof(record->words));
  record->key = source->key;
  record->sessionId = source->sessionId;
  PeerAddressCopy(&record->address.address, &source->address.address);
  record->word = source->word;
  std::memcpy(record->block, source->block, sizeof(record->block));
  record->typeCode = source->typeCode;
  const uint32_t values = KeyedValueVectorAssign(&record->values, &source->values);
  const uint32_t entries = Entry16VectorAssign(&record->entries16, &source->entries16);
  const uint32_t descriptors = WordArrayAssign(&record->descriptors, &source->descriptors);
  return values && entries && descriptors ? 1 : 0;
}

TaskMessage* TaskMessage5::Clone() const {
  return CloneFilledRecord(this, [this](TaskMessage5* c) { return TaskParams5Assign(c, this); });
}

uint32_t SessionSearchVectorAppend(SessionSearchVector* v, const SessionSearchEntry* entry) {
  if (!ClassVectorReserve<SessionSearchEntry, SearchEntryOps>(v, 1) || v->data == nullptr) return 0;
  SessionSearchEntry* slot = &v->data[v->count];
  SearchEntryOps::Construct(slot);
  if (!SearchEntryOps::Assign(slot, entry)) {
    SearchEntryOps::Destroy(slot);
    std::memset(static_cast<void*>(slot), 0, sizeof(SessionSearchEntry));
    return 0;
  }
  ++v->count;
  return 1;
}

void DestroyElements16B(SessionSearchVector* v) {
  ClassVectorDestroyAll<SessionSearchEntry, SearchEntryOps>(v);
}

// The destructor is the clear; only the class pointer differs.
TaskReply5::~TaskReply5() { TaskReply5Clear(this); }

void TaskReply5::Reset() {
  TaskReply5Clear(this);
  typeCode = 0;
}

void TaskReply5Clear(TaskReply5* reply) {
  DestroyElements16B(&reply->results);
  PtrVectorFree(&reply->results);
}

TaskMessage* TaskReply5::Clone() const {
  return CloneFilledRecord(this, [this](TaskReply5* c) {
    for (uint32_t i = 0; i < results.count; ++i) {
      if (!SessionSearchVectorAppend(&c->results, &results.data[i])) return uint32_t(0);
    }
    return uint32_t(1);
  });
}
