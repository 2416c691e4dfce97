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
  if (flags & 1) OnlineFree(entry);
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

void PeerBroadcastMessage::Reset() {
  localUser.Clear();
  peerUser.Clear();
}

TaskMessage* PeerBroadcastMessage::Clone() const {
  return CloneFilledRecord(this, [this](PeerBroadcastMessage* c) {
    c->localUser.value = localUser.value;
    c->peerUser.value = peerUser.value;
    return uint32_t(1);
  });
}

void SessionHostChangeReply::Reset() {
  address.Clear();
  sessionId.Clear();
  key.Clear();
}

TaskMessage* SessionHostChangeReply::Clone() const {
  return CloneFilledRecord(this, [this](SessionHostChangeReply* c) {
    PeerAddressCopy(&c->address.address, &address.address);
    c->sessionId = sessionId;
    c->key = key;
    return uint32_t(1);
  });
}

void SessionHostChangeMessage::Reset() {
  KeyedValueSetClear(this);
  byte = 0;
  word = 0;
  for (uint32_t& w : words) w = 0;
  extraBytes = nullptr;
  address.Clear();
  sessionId.Clear();
  key.Clear();
}

uint32_t SessionHostChangeMessageCopy(SessionHostChangeMessage* message,
                                      const SessionHostChangeMessage* source) {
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

TaskMessage* SessionHostChangeMessage::Clone() const {
  return CloneFilledRecord(
      this, [this](SessionHostChangeMessage* c) { return SessionHostChangeMessageCopy(c, this); });
}

void SessionHostChangeMessageResetThunk(PropertyValueList* part) {
  static_cast<SessionHostChangeMessage*>(part)->Reset();
}

void SessionHostChangeMessageDeleteThunk(PropertyValueList* part, uint32_t flags) {
  TaskMessageDelete(static_cast<SessionHostChangeMessage*>(part), flags);
}

void PeerHandshakeMessage::Reset() {
  userByte = 0;
  user.Clear();
  sessionId.Clear();
  key.Clear();
}

void PeerHandshakeMessageCopy(PeerHandshakeMessage* message, const PeerHandshakeMessage* source) {
  if (message == source) return;
  message->userByte = source->userByte;
  message->user.value = source->user.value;
  message->sessionId = source->sessionId;
  message->key = source->key;
  message->typeCode = source->typeCode;
}

TaskMessage* PeerHandshakeMessage::Clone() const {
  return CloneFilledRecord(this, [this](PeerHandshakeMessage* c) {
    PeerHandshakeMessageCopy(c, this);
    return uint32_t(1);
  });
}

void SessionDeleteMessage::Reset() {
  userByte = 255;
  value = 0;
  sessionId.Clear();
  key.Clear();
}

TaskMessage* SessionDeleteMessage::Clone() const {
  return CloneFilledRecord(this, [this](SessionDeleteMessage* c) {
    c->userByte = userByte;
    c->value = value;
    c->sessionId = sessionId;
    c->key = key;
    return uint32_t(1);
  });
}

void TitleAddressMessageCopy(TitleAddressMessage* message, const TitleAddressMessage* source) {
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

TaskMessage* TitleAddressMessage::Clone() const {
  return CloneFilledRecord(this, [this](TitleAddressMessage* c) {
    TitleAddressMessageCopy(c, this);
    return uint32_t(1);
  });
}

void TitleAddressReply::Reset() {
  addressA.Clear();
  addressB.Clear();
  value = 0;
  typeCode = 0;
}

TaskMessage* TitleAddressReply::Clone() const {
  return CloneFilledRecord(this, [this](TitleAddressReply* c) {
    PeerAddressCopy(&c->addressA.address, &addressA.address);
    PeerAddressCopy(&c->addressB.address, &addressB.address);
    c->value = value;
    return uint32_t(1);
  });
}

void SessionLeaveMessage::Reset() {
  userByte = 255;
  value = 0;
  address.Clear();
  sessionId.Clear();
  key.Clear();
}

void SessionLeaveMessageAssign(SessionLeaveMessage* record, const SessionLeaveMessage* source) {
  if (record == source) return;
  record->userByte = source->userByte;
  record->value = source->value;
  PeerAddressCopy(&record->address.address, &source->address.address);
  record->sessionId = source->sessionId;
  record->key = source->key;
  record->typeCode = source->typeCode;
}

TaskMessage* SessionLeaveMessage::Clone() const {
  return CloneFilledRecord(this, [this](SessionLeaveMessage* c) {
    SessionLeaveMessageAssign(c, this);
    return uint32_t(1);
  });
}

SessionMembershipMessage::~SessionMembershipMessage() {
  DestroyUserAddressEntries(&listA);
  PtrVectorFree(&listA);
  DestroyUserAddressEntries(&listB);
  PtrVectorFree(&listB);
}

void SessionMembershipMessage::Reset() {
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
uint32_t SessionMembershipMessageAddMember(UserAddressEntryVector* list, const Id64& user,
                                           const PeerAddressValue& address, uint32_t slotKind) {
  UserAddressEntry member;
  member.user.value = user.value;
  PeerAddressCopy(&member.address.address, &address.address);
  member.value = slotKind;
  return MemberListPushBack(list, &member);
}
}  // namespace

uint32_t SessionMembershipMessageAddJoiner(SessionMembershipMessage* message, const Id64& user,
                                           const PeerAddressValue& address, uint32_t slotKind) {
  return SessionMembershipMessageAddMember(&message->listA, user, address, slotKind);
}

uint32_t SessionMembershipMessageAddLeaver(SessionMembershipMessage* message, const Id64& user,
                                           const PeerAddressValue& address, uint32_t slotKind) {
  return SessionMembershipMessageAddMember(&message->listB, user, address, slotKind);
}

uint32_t SessionMembershipMessageAssign(SessionMembershipMessage* record,
                                        const SessionMembershipMessage* source) {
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

TaskMessage* SessionMembershipMessage::Clone() const {
  return CloneFilledRecord(
      this, [this](SessionMembershipMessage* c) { return SessionMembershipMessageAssign(c, this); });
}
