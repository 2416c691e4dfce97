#include "online/requests/session_task_records.h"

#include <cstring>
#include <new>

#include "online/requests/detail/task_record_clone.h"

using task_record_detail::CloneFilledRecord;

namespace {

// Entries hold only plain values: a copy cannot fail.
struct UserAddressEntryOps {
  static void Construct(UserAddressEntry* slot) { new (slot) UserAddressEntry; }
  static uint32_t Assign(UserAddressEntry* d, const UserAddressEntry* s) {
    d->user.value = s->user.value;
    PeerAddressCopy(&d->address.address, &s->address.address);
    d->value = s->value;
    return 1;
  }
  static void Move(UserAddressEntry* d, UserAddressEntry* s) { Assign(d, s); }
  static void Destroy(UserAddressEntry* e) { UserAddressEntryDelete(e, 0); }
};

}  // namespace

void UserAddressEntry::Reset() {
  user.Clear();
  address.Clear();
  value = 0;
}

void UserAddressEntryDelete(UserAddressEntry* entry, uint32_t flags) {
  if (entry == nullptr) return;
  entry->~UserAddressEntry();
  if (flags & 1) HookFree2(entry);
}

uint32_t UserAddressEntryVectorGrow(UserAddressEntryVector* v, uint32_t step) {
  return ClassVectorGrow<UserAddressEntry, UserAddressEntryOps>(v, step);
}

uint32_t UserAddressEntryVectorReserve(UserAddressEntryVector* v, uint32_t n) {
  return ClassVectorReserve<UserAddressEntry, UserAddressEntryOps>(v, n);
}

uint32_t UserAddressEntryVectorAppend(UserAddressEntryVector* v, const UserAddressEntry* entry) {
  if (!UserAddressEntryVectorReserve(v, 1) || v->data == nullptr) return 0;
  UserAddressEntryOps::Construct(&v->data[v->count]);
  UserAddressEntryOps::Assign(&v->data[v->count], entry);
  ++v->count;
  return 1;
}

uint32_t UserAddressEntryVectorAssign(UserAddressEntryVector* d, const UserAddressEntryVector* s) {
  return ClassVectorAssign<UserAddressEntry, UserAddressEntryOps>(d, s);
}

void DestroyUserAddressEntries(UserAddressEntryVector* v) {
  ClassVectorDestroyAll<UserAddressEntry, UserAddressEntryOps>(v);
}

void TaskMessage10::Reset() {
  localUser.Clear();
  peerUser.Clear();
}

TaskMessage* TaskMessage10::Clone() const {
  return CloneFilledRecord(this, [this](TaskMessage10* c) {
    c->localUser.value = localUser.value;
    c->peerUser.value = peerUser.value;
    return uint32_t(1);
  });
}

void TaskReply11::Reset() {
  address.Clear();
  sessionId.Clear();
  key.Clear();
}

TaskMessage* TaskReply11::Clone() const {
  return CloneFilledRecord(this, [this](TaskReply11* c) {
    PeerAddressCopy(&c->address.address, &address.address);
    c->sessionId = sessionId;
    c->key = key;
    return uint32_t(1);
  });
}

void TaskMessage11::Reset() {
  KeyedValueSetClear(this);
  byte = 0;
  word = 0;
  for (uint32_t& w : words) w = 0;
  extraBytes = nullptr;
  address.Clear();
  sessionId.Clear();
  key.Clear();
}

uint32_t TaskMessage11Copy(TaskMessage11* message, const TaskMessage11* source) {
  if (message == source) return 1;
  if (!KeyedValueVectorAssign(&message->values, &source->values)) return 0;
  message->byte = source->byte;
  message->word = source->word;
  PeerAddressCopy(&message->address.address, &source->address.address);
  message->sessionId = source->sessionId;
  message->key = source->key;
  std::memcpy(message->words, source->words, sizeof(message->words));
  message->extraBytes = source->extraBytes;
  message->typeCode = source->typeCode;
  return 1;
}

TaskMessage* TaskMessage11::Clone() const {
  return CloneFilledRecord(this, [this](TaskMessage11* c) { return TaskMessage11Copy(c, this); });
}

void TaskMessage11ResetThunk(PropertyValueList* part) { static_cast<TaskMessage11*>(part)->Reset(); }

void TaskMessage11DeleteThunk(PropertyValueList* part, uint32_t flags) {
  TaskMessageDelete(static_cast<TaskMessage11*>(part), flags);
}

void TaskMessage12::Reset() {
  userByte = 0;
  user.Clear();
  sessionId.Clear();
  key.Clear();
}

void TaskMessage12Copy(TaskMessage12* message, const TaskMessage12* source) {
  if (message == source) return;
  message->userByte = source->userByte;
  message->user.value = source->user.value;
  message->sessionId = source->sessionId;
  message->key = source->key;
  message->typeCode = source->typeCode;
}

TaskMessage* TaskMessage12::Clone() const {
  return CloneFilledRecord(this, [this](TaskMessage12* c) {
    TaskMessage12Copy(c, this);
    return uint32_t(1);
  });
}

void TaskMessage4::Reset() {
  userByte = 255;
  value = 0;
  sessionId.Clear();
  key.Clear();
}

TaskMessage* TaskMessage4::Clone() const {
  return CloneFilledRecord(this, [this](TaskMessage4* c) {
    c->userByte = userByte;
    c->value = value;
    c->sessionId = sessionId;
    c->key = key;
    return uint32_t(1);
  });
}

void TaskMessage6Copy(TaskMessage6* message, const TaskMessage6* source) {
  if (message == source) return;
  message->value = source->value;
  PeerAddressCopy(&message->address.address, &source->address.address);
  message->sessionId = source->sessionId;
  message->key = source->key;
  message->countA = source->countA;
  message->countB = source->countB;
  message->countC = source->countC;
  message->typeCode = source->typeCode;
}

TaskMessage* TaskMessage6::Clone() const {
  return CloneFilledRecord(this, [this](TaskMessage6* c) {
    TaskMessage6Copy(c, this);
    return uint32_t(1);
  });
}

void TaskReply6::Reset() {
  addressA.Clear();
  addressB.Clear();
  value = 0;
  typeCode = 0;
}

TaskMessage* TaskReply6::Clone() const {
  return CloneFilledRecord(this, [this](TaskReply6* c) {
    PeerAddressCopy(&c->addressA.address, &addressA.address);
    PeerAddressCopy(&c->addressB.address, &addressB.address);
    c->value = value;
    return uint32_t(1);
  });
}

void TaskMessage8::Reset() {
  userByte = 255;
  value = 0;
  address.Clear();
  sessionId.Clear();
  key.Clear();
}

void TaskMessage8Assign(TaskMessage8* record, const TaskMessage8* source) {
  if (record == source) return;
  record->userByte = source->userByte;
  record->value = source->value;
  PeerAddressCopy(&record->address.address, &source->address.address);
  record->sessionId = source->sessionId;
  record->key = source->key;
  record->typeCode = source->typeCode;
}

TaskMessage* TaskMessage8::Clone() const {
  return CloneFilledRecord(this, [this](TaskMessage8* c) {
    TaskMessage8Assign(c, this);
    return uint32_t(1);
  });
}

TaskMessage9::~TaskMessage9() {
  DestroyUserAddressEntries(&listA);
  PtrVectorFree(&listA);
  DestroyUserAddressEntries(&listB);
  PtrVectorFree(&listB);
}

void TaskMessage9::Reset() {
  userByte = 255;
  std::memset(wordsA, 0, sizeof(wordsA));
  DestroyUserAddressEntries(&listA);
  PtrVectorFree(&listA);
  DestroyUserAddressEntries(&listB);
  PtrVectorFree(&listB);
  std::memset(wordsB, 0, sizeof(wordsB));
  flagWord = 1;
  lastWord = 0;
  sessionValue = 0;
}

uint32_t MemberListPushBack(UserAddressEntryVector* list, const UserAddressEntry* record) {
  if (uint64_t(list->capacity) <= uint64_t(list->count) + 1 && !UserAddressEntryVectorGrow(list, 0)) return 0;
  if (list->data == nullptr) return 0;
  return UserAddressEntryVectorAppend(list, record);
}

namespace {
uint32_t TaskMessage9AddMember(UserAddressEntryVector* list, const Id64& user,
                               const PeerAddressValue& address, uint32_t slotKind) {
  UserAddressEntry member;
  member.user.value = user.value;
  PeerAddressCopy(&member.address.address, &address.address);
  member.value = slotKind;
  return MemberListPushBack(list, &member);
}
}  // namespace

uint32_t TaskMessage9AddJoiner(TaskMessage9* message, const Id64& user, const PeerAddressValue& address,
                               uint32_t slotKind) {
  return TaskMessage9AddMember(&message->listA, user, address, slotKind);
}

uint32_t TaskMessage9AddLeaver(TaskMessage9* message, const Id64& user, const PeerAddressValue& address,
                               uint32_t slotKind) {
  return TaskMessage9AddMember(&message->listB, user, address, slotKind);
}

uint32_t TaskMessage9Assign(TaskMessage9* record, const TaskMessage9* source) {
  if (record == source) return 1;
  record->userByte = source->userByte;
  record->sessionValue = source->sessionValue;
  std::memcpy(record->wordsA, source->wordsA, sizeof(record->wordsA));
  std::memcpy(record->wordsB, source->wordsB, sizeof(record->wordsB));
  record->flagWord = source->flagWord;
  record->lastWord = source->lastWord;
  record->typeCode = source->typeCode;
  const uint32_t a = UserAddressEntryVectorAssign(&record->listA, &source->listA);
  const uint32_t b = UserAddressEntryVectorAssign(&record->listB, &source->listB);
  return a && b ? 1 : 0;
}

TaskMessage* TaskMessage9::Clone() const {
  return CloneFilledRecord(this, [this](TaskMessage9* c) { return TaskMessage9Assign(c, this); });
}
